/*
 * Checks the Box2D world that a level builds from its map: gravity, the contact listener, and one
 * static body for each solid tile, whose shape, angle and filter depend on the tile. One tile
 * measures one metre, and rows count down from the top while the world's y counts up. Layer
 * visibility and z order are checked beside it, and the last test steps the world itself to see
 * that the tiles carry a falling box.
 */
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Game/CollisionCategories.h"
#include "LevelFixture.h"

namespace {

using LevelWorldTest = LevelFixture;

TEST_F(LevelWorldTest, TheWorldFallsWithTheMapGravityAndReportsContactsToTheLevel) {
  Level& level = load("layers");
  b2World* world = level.getWorld();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->GetGravity(), b2Vec2(0, -9.5f));
  EXPECT_TRUE(world->GetAllowSleeping());
  EXPECT_TRUE(world->GetContinuousPhysics());
  // The cast gives the address of the level's listener base, which can differ from the address of
  // the level itself.
  EXPECT_EQ(world->GetContactManager().m_contactListener, static_cast<b2ContactListener*>(&level));
}

TEST_F(LevelWorldTest, EveryTileOfACollisionLayerIsASeparateStaticBox) {
  Level& level = load("layers");
  ASSERT_EQ(level.getTileBodies().size(), 6u);
  EXPECT_EQ(level.getWorld()->GetBodyCount(), 7) << "the tiles' and the player's";
  for (std::size_t i = 0; i < level.getTileBodies().size(); ++i) {
    SCOPED_TRACE(i);
    b2Body* body = level.getTileBodies()[i];
    // Bodies are created row by row, three to a row, beginning at row 1. Body 4 is therefore
    // column 1, row 2, with its centre at (1.5, 0.5).
    const int column = static_cast<int>(i % 3);
    const int row = 1 + static_cast<int>(i / 3);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(column + 0.5f, 2 - row + 0.5f));
    EXPECT_FLOAT_EQ(body->GetAngle(), 0);
    // The player tests recognise a tile's body by this zero pointer.
    EXPECT_EQ(body->GetUserData().pointer, 0u);
    b2Fixture* fixture = body->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr);
    EXPECT_EQ(fixture->GetUserData().pointer, 0u);
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    // The cast is valid only because the shape type was asserted just before.
    const auto* box = static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(box->m_count, 4);
    for (int v = 0; v < box->m_count; ++v) {
      // Each corner lies half a tile from the body's centre. Dropping the signs keeps the check
      // independent of the order of the corners.
      EXPECT_FLOAT_EQ(std::abs(box->m_vertices[v].x), 0.5f);
      EXPECT_FLOAT_EQ(std::abs(box->m_vertices[v].y), 0.5f);
    }
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 1);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0);
    EXPECT_FALSE(fixture->IsSensor());
    EXPECT_EQ(fixture->GetFilterData().categoryBits, kCategoryTile);
    // All 16 bits are set, so the tile accepts every category.
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
  }
}

TEST_F(LevelWorldTest, RoleLayersAreHiddenAndDecorationStaysVisibleWithoutBodies) {
  load("layers");
  EXPECT_TRUE(layer("decor").isVisible());
  EXPECT_TRUE(layer("front").isVisible());
  EXPECT_FALSE(layer("solid").isVisible());
  EXPECT_EQ(gidAt("decor", 0, 0), kPlain);
}

TEST_F(LevelWorldTest, LayersTakeTheirZOrZeroCountsAsAbsent) {
  Level& level = load("layers");
  EXPECT_EQ(level.getLayerCount(), 3);
  EXPECT_EQ(layer("decor").getZOrder(), 1);
  EXPECT_EQ(layer("solid").getZOrder(), 2);
  EXPECT_EQ(layer("front").getZOrder(), 5);
}

TEST_F(LevelWorldTest, AWallTileCollidesOnlyWithDragons) {
  Level& level = load("walls");
  ASSERT_EQ(level.getTileBodies().size(), 2u);
  // Box2D lets two fixtures collide only if each one's mask accepts the other's category, unless a
  // shared group index decides. With the dragon bit alone, everything else passes through the
  // wall.
  EXPECT_EQ(level.getTileBodies()[0]->GetFixtureList()->GetFilterData().maskBits, kCategoryDragon);
  EXPECT_EQ(level.getTileBodies()[1]->GetFixtureList()->GetFilterData().maskBits, 0xFFFF);
}

// The column serves as the index into the tile bodies too, because the map's five solid tiles lie
// in one row. Four vertices stand for a plain box, which the flip flags must leave unturned.
struct SlopeCase {
  const char* name;
  int column;
  float angle;
  int vertices;
};

void PrintTo(const SlopeCase& c, std::ostream* out) { *out << c.name; }

class LevelSlopeTest : public LevelFixture, public testing::WithParamInterface<SlopeCase> {};

TEST_P(LevelSlopeTest, TheFlipFlagsTurnTriangleTilesOnly) {
  const SlopeCase& c = GetParam();
  Level& level = load("triangles");
  ASSERT_EQ(level.getTileBodies().size(), 5u);
  const b2Body* body = level.getTileBodies()[static_cast<std::size_t>(c.column)];
  EXPECT_FLOAT_EQ(body->GetAngle(), c.angle);
  EXPECT_EQ(body->GetPosition(), b2Vec2(c.column + 0.5f, 0.5f));
  const auto* shape = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
  ASSERT_EQ(shape->m_count, c.vertices);
  if (c.vertices == 3) {
    // The right angle sits at the bottom-right corner before the body turns.
    EXPECT_THAT(std::vector<b2Vec2>(shape->m_vertices, shape->m_vertices + 3),
                testing::UnorderedElementsAre(b2Vec2(-0.5f, -0.5f), b2Vec2(0.5f, -0.5f), b2Vec2(0.5f, 0.5f)));
  }
}

// A turn replaces the mirroring, because it brings the right angle to the same corner. From
// bottom-right, a quarter turn clockwise (negative) takes it to bottom-left as a horizontal flip
// would, a quarter turn the other way to top-right, and a half turn to top-left.
INSTANTIATE_TEST_SUITE_P(Flips, LevelSlopeTest,
                         testing::Values(SlopeCase{"BothFlips", 0, std::numbers::pi_v<float>, 3},
                                         SlopeCase{"HorizontalFlip", 1, -std::numbers::pi_v<float> / 2, 3},
                                         SlopeCase{"VerticalFlip", 2, std::numbers::pi_v<float> / 2, 3},
                                         SlopeCase{"NoFlip", 3, 0, 3},
                                         SlopeCase{"FlippedBox", 4, 0, 4}),
                         [](const testing::TestParamInfo<SlopeCase>& info) { return std::string(info.param.name); });

TEST_F(LevelWorldTest, ADynamicBoxFallsOntoTheCollisionLayerAndRestsThere) {
  Level& level = load("layers");
  b2World* world = level.getWorld();
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(1.5f, 5);
  b2Body* box = world->CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(0.5f, 0.5f);
  box->CreateFixture(&shape, 1);

  // 180 steps make 3 s. The fall of 2.5 m takes about 0.7 s of that, and the rest is time to
  // settle.
  for (int step = 0; step < 180; ++step) world->Step(1.0f / 60, 8, 1);

  // The top of the solid layer is 2 m up; polygon skins keep a couple of centimetres between them.
  EXPECT_NEAR(box->GetPosition().y, 2.5f, 0.03f);
  EXPECT_NEAR(box->GetPosition().x, 1.5f, 0.01f);
  EXPECT_NEAR(box->GetLinearVelocity().Length(), 0, 0.01f);
}

}  // namespace
