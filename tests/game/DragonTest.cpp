/*
 * Runs the `dragon` map frame by frame and checks what a dragon collides with, how it paces
 * between two walls, and when its movement and sound stop. The fixture opens the level and keeps a
 * pointer to its first dragon, which the level owns. Tests that need it awake call startPlayer()
 * first and then step frames, reading mood, velocity and recorded sounds.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Game/CollisionCategories.h"
#include "Game/Dragon.h"
#include "game/EnemyFixture.h"

namespace {

class DragonTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    open("dragon");
    dragon = first<Dragon>();
    ASSERT_NE(dragon, nullptr);
  }

  // Box2D's rule for two fixtures of group 0.
  static bool collide(const b2Fixture* a, const b2Fixture* b) {
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    return (fa.maskBits & fb.categoryBits) != 0 && (fb.maskBits & fa.categoryBits) != 0;
  }

  Dragon* dragon = nullptr;
};

TEST_F(DragonTest, WallTilesStopDragonsOnly) {
  const b2Fixture* body = dragon->getBody()->GetFixtureList();
  EXPECT_EQ(body->GetFilterData().categoryBits, kCategoryDragon);
  EXPECT_EQ(body->GetFilterData().maskBits, kMaskAll);
  const b2Fixture* wall = nullptr;
  const b2Fixture* ground = nullptr;
  // Tiles are told apart by their mask: one that admits nothing but the dragon category is a wall,
  // others count as ground. The last tile of each sort is kept.
  for (const b2Body* tile : level_->getTileBodies()) {
    const b2Fixture* fixture = tile->GetFixtureList();
    (fixture->GetFilterData().maskBits == kCategoryDragon ? wall : ground) = fixture;
  }
  ASSERT_TRUE(wall && ground);
  const b2Fixture* player = level_->getPlayer()->getBody()->GetFixtureList();
  EXPECT_TRUE(collide(body, wall));
  EXPECT_TRUE(collide(body, ground));
  EXPECT_TRUE(collide(body, player)) << "the player still meets the dragon";
  EXPECT_FALSE(collide(player, wall));
}

TEST_F(DragonTest, AnAwakeDragonWalksBetweenTheWallsTurningOnceAtEach) {
  startPlayer();
  const float reach = dragon->getRadius() + 8;
  std::vector<float> turns;
  bool walking = false;
  bool facing = false;
  for (int frame = 0; frame < 15 * 60; ++frame) {
    frames(1);
    EXPECT_GT(dragon->getPositionX(), 7 * 32) << "never beyond the left wall";
    EXPECT_LT(dragon->getPositionX(), 20 * 32) << "nor the right one";
    // Frames before the walk are skipped. The first walking frame only records the facing, because
    // a turn needs an earlier frame to compare with.
    if (dragon->getMood() != kMoodAttack || dragon->getMoodTimer() == dragon->getNoTimer()) continue;
    const bool flipped = dragon->getSprite()->isFlipX();
    if (walking) {
      if (flipped != facing) turns.push_back(dragon->getPositionX());
      EXPECT_EQ(dragon->getBody()->GetLinearVelocity().x, flipped ? -2.0f : 2.0f) << frame;
    }
    walking = true;
    facing = flipped;
  }
  ASSERT_GE(turns.size(), 2u) << "it walks back and forth";
  for (const float x : turns) {
    // The walls stand at 7 * 32 = 224 and 20 * 32 = 640 points; a turn counts as at the wall
    // within the dragon's radius plus 8 points.
    EXPECT_TRUE(x < 7 * 32 + reach || x > 20 * 32 - reach) << "a turn away from the walls at " << x;
  }
  EXPECT_EQ(dragon->getMood(), kMoodAttack) << "once walking a dragon never sleeps again";
  EXPECT_EQ(played("sounds/growl.wav"), 1) << "one looping sound for the whole walk";
}

TEST_F(DragonTest, ADragonFallsSilentAsleepAndDead) {
  startPlayer();
  frames(60);
  ASSERT_EQ(dragon->getMood(), kMoodAttack);
  ASSERT_EQ(audio().stoppedEffects().size(), 0u);
  level_->completeLevel(true);
  EXPECT_EQ(dragon->getMood(), kMoodSleep);
  EXPECT_EQ(dragon->getBody()->GetLinearVelocity(), b2Vec2(0, 0));
  EXPECT_EQ(audio().stoppedEffects().size(), 1u) << "the walking sound";
  frames(30);
  // Physics keeps stepping after the velocity was zeroed, so a small remainder is tolerated here.
  EXPECT_LT(std::abs(dragon->getBody()->GetLinearVelocity().x), 0.1f) << "it stays where it fell asleep";
  dragon->die();
  EXPECT_FALSE(dragon->isAlive());
}

}  // namespace
