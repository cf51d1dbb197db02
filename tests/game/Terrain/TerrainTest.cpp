/*
 * Loads small maps through the fixture and checks what the level builds from their terrain points:
 * how points split into islands, which bodies and textures the islands get, and when there is no
 * terrain at all. Further tests run level updates to see that the terrain follows the player and
 * still covers the view once the player is gone. The last one adds an island and a ball to a map
 * without terrain and steps the physics world directly.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Game/Player.h"
#include "TerrainFixture.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/TextureCache.h"

namespace {

constexpr float kFrame = 1.0f / 60;

TEST_F(TerrainFixture, FivePointsWithTheThirdTerminalMakeTwoIslands) {
  Level& level = load("split");
  Terrain* terrain = level.getTerrain();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->getParent(), &level);
  EXPECT_EQ(terrain->getZOrder(), 1);
  ASSERT_EQ(terrain->getIslandCount(), 2);

  Island* first = terrain->getIsland(0);
  Island* second = terrain->getIsland(1);
  EXPECT_EQ(first->getParent(), terrain);
  EXPECT_EQ(second->getParent(), terrain);
  ASSERT_EQ(first->getKeyPointCount(), 3);
  ASSERT_EQ(second->getKeyPointCount(), 2);
  // Points are in map units with y upwards, and they keep their order from left to right within an
  // island and from one island to the next.
  EXPECT_EQ(first->getKeyPoint(0), rp::Point(0, 16));
  EXPECT_EQ(first->getKeyPoint(1), rp::Point(48, 48));
  EXPECT_EQ(first->getKeyPoint(2), rp::Point(80, 80)) << "the terminal point's y is stored positive again";
  EXPECT_EQ(second->getKeyPoint(0), rp::Point(112, 48));
  EXPECT_EQ(second->getKeyPoint(1), rp::Point(160, 16));
  EXPECT_TRUE(first->getIsDynamic());
  EXPECT_FALSE(second->getIsDynamic()) << "the last island is built whole";

  // Both are built at once, each with a body of its own and the catalogue's texture.
  EXPECT_EQ(first->getBorderVertexCount(), 1 + 4 + 1 + 3);
  // One start vertex and four more for the span of 48 points from 112 to 160, the same as the
  // first island's span from 0 to 48. Its second span is only 32 points wide and adds three after
  // its start.
  EXPECT_EQ(second->getBorderVertexCount(), 1 + 4);
  ASSERT_NE(first->getBody(), nullptr);
  ASSERT_NE(second->getBody(), nullptr);
  EXPECT_NE(first->getBody(), second->getBody());
  EXPECT_EQ(first->getBody()->GetType(), b2_staticBody);
  EXPECT_EQ(first->getBody()->GetUserData().pointer, 0u) << "terrain bodies belong to no object";
  EXPECT_EQ(first->getTexture(), second->getTexture());
  ASSERT_NE(first->getTexture(), nullptr);
  EXPECT_EQ(first->getTextureWidth(), 32);
  EXPECT_EQ(first->getTextureHeight(), 64);
}

TEST_F(TerrainFixture, ASinglePointMakesAnIslandWithoutVerticesAndABodyWithoutFixtures) {
  Level& level = load("single");
  ASSERT_NE(level.getTerrain(), nullptr);
  ASSERT_EQ(level.getTerrain()->getIslandCount(), 1);
  Island* island = level.getTerrain()->getIsland(0);
  ASSERT_EQ(island->getKeyPointCount(), 1);
  EXPECT_EQ(island->getKeyPoint(0), rp::Point(48, 16));
  EXPECT_EQ(island->getHillVertexCount(), 0);
  EXPECT_EQ(island->getBorderVertexCount(), 0);
  ASSERT_NE(island->getBody(), nullptr);
  // The body exists even so, which means code that walks an island's fixtures must cope with an
  // empty list.
  EXPECT_EQ(island->getBody()->GetFixtureList(), nullptr);
}

TEST_F(TerrainFixture, AMapWithoutTerrainPointsHasNoTerrainAndLoadsNoHillTexture) {
  Level& level = load("plain");
  EXPECT_EQ(level.getTerrain(), nullptr);
  const std::string texture = rp::FileUtils::shared().fullPathForFilename("terrain/ground.jpg");
  EXPECT_EQ(rp::TextureCache::shared().textureForKey(texture), nullptr);
}

TEST_F(TerrainFixture, TheLevelHandsThePlayersPositionToItsTerrainEveryFrame) {
  Level& level = load("hill");
  Player* player = level.getPlayer();
  ASSERT_NE(player, nullptr);
  Island* island = level.getTerrain()->getIsland(0);
  // The second position lies behind the first, so an offset that could only grow would fail here.
  for (float x : {3.5f, 2.25f}) {
    player->getBody()->SetTransform(b2Vec2(x, 4), 0);
    level.update(kFrame);
    // The expected value is read back after the update, because the physics step may move the
    // player from x. The offset is a whole number, cut off rather than rounded.
    EXPECT_EQ(island->getViewOffset(), static_cast<int>(player->getPositionX())) << x;
  }
}

TEST_F(TerrainFixture, WithoutAPlayerTheTerrainCoversTheView) {
  Level& level = load("hill");
  level.update(kFrame);
  level.getPlayer()->removeFromLevel();
  level.update(kFrame);
  ASSERT_EQ(level.getPlayer(), nullptr);
  // This is the update that runs with no player from start to finish; the one before it still
  // began with the removal.
  level.update(kFrame);

  rp::Point min;
  rp::Point max;
  level.getViewWindow(min, max);
  ASSERT_LT(min.x, max.x);
  // A dynamic island builds from the lead behind its offset to a window and the lead ahead.
  const float offset = static_cast<float>(level.getTerrain()->getIsland(0)->getViewOffset());
  // The player offset is a fraction of the window, so it is multiplied by the width to give
  // points.
  const float lead = level.getPlayerOffset().x * kWindowWidth;
  EXPECT_LE(offset - lead, min.x);
  EXPECT_GE(offset + lead + kWindowWidth, max.x);
}

// A ball dropped into a gentle valley comes to rest on the curve instead of falling through it.
TEST_F(TerrainFixture, ABallDroppedOnTheHillRestsOnTheCurve) {
  Level& level = load("plain");
  rp::RefPtr<Island> island = islandOf(level, {{0, 96}, {160, 64}, {320, 96}}, false);
  b2BodyDef definition;
  definition.type = b2_dynamicBody;
  definition.position.Set(160.0f / 32, 64.0f / 32 + 2);
  b2Body* ball = level.getWorld()->CreateBody(&definition);
  b2CircleShape circle;
  circle.m_radius = 0.25f;
  ball->CreateFixture(&circle, 1);
  // 180 steps of 1/60 s are 3 s, enough to fall 2 m and settle.
  for (int step = 0; step < 180; ++step) level.getWorld()->Step(kFrame, 8, 1);
  EXPECT_NEAR(ball->GetPosition().x, 160.0f / 32, 0.05f);
  // The valley's lowest point is at 64 / 32 = 2 m, and the ball's centre rests one radius above
  // it, at 2.25 m.
  EXPECT_NEAR(ball->GetPosition().y, 64.0f / 32 + 0.25f, 0.02f);
  EXPECT_NEAR(ball->GetLinearVelocity().y, 0, 0.05f);
  level.getWorld()->DestroyBody(ball);
}

}  // namespace
