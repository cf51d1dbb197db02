/*
 * Checks the level objects a player or a shot runs into: the chest that ends a level, the target
 * that scores and the block that floats. The tests use the "registry" level loaded in SetUp(), add
 * targets or blocks where needed, and then call attackedBy() directly or step the level or its
 * Box2D world. Much of it is about when a body may change, because Box2D locks its world during a
 * step and an object then has to wait for its next update.
 */
#include <string>

#include <gtest/gtest.h>

#include "Game/Block.h"
#include "Game/Chest.h"
#include "Game/CollisionCategories.h"
#include "Game/LevelLayer.h"
#include "Game/Player.h"
#include "Game/Target.h"
#include "LevelFixture.h"
#include "ProbeObject.h"

namespace {

class SolidsTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    load("registry");
  }

  // Returns the first chest among the level's objects, or null when there is none, which callers
  // assert on before using it.
  Chest* chest() const {
    for (LevelObject* object : objects(*level_)) {
      if (auto* found = dynamic_cast<Chest*>(object)) return found;
    }
    return nullptr;
  }
};

// The name is worked out at each call from the current selection, so one chest gives three names.
// -1 selects the plain profile, 0 the sport's name without a number, and 2 the same name with the
// number added.
TEST_F(SolidsTest, AChestNamesTheProfileOfTheChosenPlayerAndSport) {
  struct Case {
    int selected;
    const char* name;
  };
  Chest* goal = chest();
  ASSERT_NE(goal, nullptr);
  for (const Case& c : {Case{-1, "Chest"}, Case{0, "ChestCycle"}, Case{2, "ChestCycle2"}}) {
    LevelLayer::kPlayerSelected = c.selected;
    EXPECT_EQ(std::string(goal->getProfileName()), c.name) << c.selected;
  }
}

TEST_F(SolidsTest, AChestFallsThenFreezesAndStopsBlocking) {
  Chest* goal = chest();
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->getBody()->GetType(), b2_dynamicBody);
  EXPECT_NEAR(goal->getBody()->GetFixtureList()->GetFriction(), 68.31f, 1e-3);
  const float startY = goal->getPositionY();
  // Becoming a sensor is the sign that the chest has come to rest; the loop allows three seconds
  // for it.
  for (int frame = 0; frame < 180 && !goal->getBody()->GetFixtureList()->IsSensor(); ++frame) {
    level_->update(1.0f / 60);
  }
  EXPECT_TRUE(goal->getBody()->GetFixtureList()->IsSensor()) << "it came to rest";
  // A sensor is not held up by the ground, so without gravity switched off the chest would sink
  // through it.
  EXPECT_EQ(goal->getBody()->GetGravityScale(), 0);
  EXPECT_LT(goal->getPositionY(), startY) << "it dropped onto the ground first";
  EXPECT_NEAR(goal->getPositionY(), 32 + 16, 1.5f) << "resting on the bottom row, half a metre high";
}

TEST_F(SolidsTest, TheChestOpensForThePlayerOnlyAndCompletesTheLevel) {
  Chest* goal = chest();
  ASSERT_NE(goal, nullptr);
  EXPECT_TRUE(goal->attackedBy(goal)) << "any attacker's handling ends there";
  EXPECT_FALSE(level_->getIsComplete());
  EXPECT_TRUE(goal->attackedBy(level_->getPlayer()));
  EXPECT_TRUE(level_->getIsComplete());
  EXPECT_TRUE(level_->getIsCompleteSuccess());
  EXPECT_FALSE(goal->isSolid());
  EXPECT_EQ(goal->getBody()->GetFixtureList()->GetFilterData().categoryBits, kCategoryGhost);
}

TEST_F(SolidsTest, ATargetScoresOnceForAProjectile) {
  auto* target = Target::create({200, 100});
  level_->addObject(target, nullptr);
  level_->addAndRemoveObjects();
  EXPECT_TRUE(target->getBody()->GetFixtureList()->IsSensor());
  EXPECT_TRUE(target->attackedBy(level_->getPlayer()));
  EXPECT_EQ(level_->getScore(), 0) << "the player is no projectile";

  // The target tells a projectile by its tag, so a plain LevelObject with that tag is enough.
  LevelObject projectile;
  projectile.setTag(kTagProjectile);
  EXPECT_TRUE(target->attackedBy(&projectile));
  EXPECT_FALSE(target->getBody()->IsEnabled()) << "outside a step the body goes off at once";
  // The repeated hit still returns true; what shows that it was ignored is the score staying at 1.
  EXPECT_TRUE(target->attackedBy(&projectile));
  EXPECT_EQ(level_->getScore(), 1);
}

TEST_F(SolidsTest, ATargetHitInsideAStepSwitchesOffAtItsNextUpdate) {
  auto* target = Target::create({200, 100});
  level_->addObject(target, nullptr);
  level_->addAndRemoveObjects();
  LevelObject projectile;
  projectile.setTag(kTagProjectile);
  // The world is locked while it steps: hit the target from a contact listener.
  struct Hitter : b2ContactListener {
    void BeginContact(b2Contact*) override {
      // Hits twice within one callback, before the target can update, and `done` keeps later
      // contacts from hitting again.
      if (!done) done = target->attackedBy(projectile) && target->attackedBy(projectile);
    }
    Target* target;
    LevelObject* projectile;
    bool done = false;
  } hitter;
  hitter.target = target;
  hitter.projectile = &projectile;
  level_->getWorld()->SetContactListener(&hitter);
  // A box of one metre at the target's own position, so the two overlap and a contact begins in
  // the very next step.
  auto* overlap = new ProbeObject();
  overlap->setPosition({200, 100});
  level_->addObject(overlap, nullptr);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  overlap->createFixture(&box);
  // The world is stepped directly and not through the level's update, so the target's own update
  // has not yet run when the body is checked.
  level_->getWorld()->Step(1.0f / 60, 8, 1);
  ASSERT_TRUE(hitter.done);
  EXPECT_EQ(level_->getScore(), 1) << "the second hit in the same step scored nothing";
  EXPECT_TRUE(target->getBody()->IsEnabled());
  target->update(1.0f / 60);
  EXPECT_FALSE(target->getBody()->IsEnabled());
  // `hitter` is a local and the world keeps a plain pointer to its listener, so the level has to
  // be put back before the test returns.
  level_->getWorld()->SetContactListener(level_.get());
}

// With an opening of 3 the row lies between 4 and 6, and twenty blocks are made to sample that
// range. A block reaches one metre to either side of its row: row 4 spans 3 to 5.
TEST_F(SolidsTest, ABlockFloatsAtItsRowAndNeverScores) {
  Obstacle::sOpening = 3;
  for (int round = 0; round < 20; ++round) {
    Obstacle* block = Obstacle::create({500, 0});
    level_->addObject(block, nullptr);
    EXPECT_GE(static_cast<Block*>(block)->getRow(), 4);
    EXPECT_LE(static_cast<Block*>(block)->getRow(), 6);
    b2AABB box = block->getBody()->GetFixtureList()->GetAABB(0);
    EXPECT_NEAR(box.lowerBound.y, static_cast<float>(block->getRow()) - 1, 0.02f) << "a polygon skin wide";
    EXPECT_NEAR(box.upperBound.y, static_cast<float>(block->getRow()) + 1, 0.02f);
    EXPECT_EQ(block->getBody()->GetFixtureList()->GetUserData().pointer, static_cast<std::uintptr_t>(kFixtureTagSolid));
  }
  level_->addAndRemoveObjects();
  // Moves the player to 900 points, past the blocks at 500, without stepping the world, so no
  // collision interferes.
  level_->getPlayer()->getBody()->SetTransform(b2Vec2(900.0f / 32, 3), 0);
  level_->updateObjects(1.0f / 60);
  EXPECT_EQ(level_->getScore(), 0) << "passed blocks give nothing";
}

}  // namespace
