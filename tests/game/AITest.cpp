/*
 * Checks how enemies sleep, wake and die, partly on AIs outside any level and partly by stepping a
 * level and reading mood, mood timer, sprite and body. The fixture opens "shots" and starts the
 * player before a test body runs. A new object is added with `addObject` and then
 * `addAndRemoveObjects`, so that it is in place before the next frame. Time is counted in frames
 * of 1/60 s, and the waits are chosen to end just before or just after a limit.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "Game/AI.h"
#include "Game/Bird.h"
#include "Game/Cannon.h"
#include "Game/Dragon.h"
#include "Game/Enemy.h"
#include "game/EnemyFixture.h"
#include "kit/KITApp.h"

namespace {

class AITest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    open("shots");
    startPlayer();
  }

  // A base AI (no profile) standing on the ground `dx` points to the right of the player.
  AI* aiBeside(float dx) {
    auto* ai = new AI();
    ai->setPosition({level_->getPlayer()->getPositionX() + dx, 54});
    level_->addObject(ai, nullptr);
    level_->addAndRemoveObjects();
    return ai;
  }
};

TEST_F(AITest, ASleepLastsFromOnceToTwiceTheSleepTime) {
  struct Case {
    const char* type;
    float sleepTime;
  };
  // The two RefPtrs keep the AIs alive through the loop, whose pairs carry raw pointers.
  const rp::RefPtr<AI> base = rp::makeRef<AI>();
  const rp::RefPtr<AI> enemy = rp::RefPtr<AI>::adopt(Enemy::create("Enemy.Dragon"));
  for (const auto& [ai, sleepTime] : {std::pair{base.get(), 0.5f}, std::pair{enemy.get(), 0.25f}}) {
    // Both start values lie outside the possible sleeps, so the first sample replaces them.
    float shortest = 10;
    float longest = 0;
    // If the sleeps are spread evenly, the chance that 2000 samples all miss the lowest hundredth
    // of the range is about 0.99^2000, or 2 in a billion, so the random test does not fail by bad
    // luck.
    for (int i = 0; i < 2000; ++i) {
      const float sleep = ai->getSleepTime();
      shortest = std::min(shortest, sleep);
      longest = std::max(longest, sleep);
    }
    EXPECT_GE(shortest, sleepTime);
    EXPECT_LT(longest, 2 * sleepTime);
    EXPECT_LT(shortest, sleepTime * 1.01f) << "the whole range is used";
    EXPECT_GT(longest, sleepTime * 1.99f);
  }
  // A cannon's sleep is not random, so a single exact comparison is enough.
  EXPECT_EQ(rp::RefPtr<AI>::adopt(Enemy::create("Enemy.Cannon"))->getSleepTime(), Cannon::kReloadTime);
}

TEST_F(AITest, OnATabletTheBaseAIWakesAtTwiceTheDistance) {
  // The flag is static and outlives this test, so it is put back at the end for the tests that
  // follow.
  const bool saved = KITApp::iPad;
  for (const bool tablet : {false, true}) {
    KITApp::iPad = tablet;
    const rp::RefPtr<AI> ai = rp::makeRef<AI>();
    // The distances are squared, so twice the distance is four times the value.
    EXPECT_EQ(ai->getWakeDistanceSq(), tablet ? 4 * AI::kWakeDistanceSq : AI::kWakeDistanceSq);
    EXPECT_EQ(ai->getAttackDistanceSq(), tablet ? 4 * AI::kAttackDistanceSq : AI::kAttackDistanceSq);
  }
  KITApp::iPad = saved;
}

TEST_F(AITest, TheBaseAISeeksWhileThePlayerIsNearAndOtherwiseKeepsAsking) {
  struct Case {
    float dx;
    int mood;
  };
  // 548 points is the square root of the wake-up distance.
  for (const Case& c : {Case{500, kMoodSeek}, Case{600, kMoodSleep}}) {
    SCOPED_TRACE(c.dx);
    AI* ai = aiBeside(c.dx);
    frames(1);
    EXPECT_EQ(ai->getMood(), kMoodSleep);
    const float sleep = ai->getMoodTimer();
    EXPECT_GE(sleep, 0.5f - 1e-6f);
    // 70 frames are 1.17 s, longer than the longest sleep of the base AI (under 2 x 0.5 s), so the
    // mood has been chosen anew whatever the random sleep was.
    frames(70);
    EXPECT_EQ(ai->getMood(), c.mood);
    if (c.mood == kMoodSleep) {
      // The timer runs on below zero: a sleep of 0.75 s would now read about -0.42.
      EXPECT_NEAR(ai->getMoodTimer(), sleep - 70 * kFrame, 1e-4f) << "the sleep ran out and was not restarted";
      EXPECT_LT(ai->getMoodTimer(), 0);
    } else {
      frames(70);
      EXPECT_EQ(ai->getMood(), kMoodSeek) << "a seek that ran out chooses the seek again, every frame";
      EXPECT_LT(ai->getMoodTimer(), 0);
    }
    // The frame after the removal lets the AI go before the next case adds its own.
    ai->removeFromLevel();
    frames(1);
  }
}

TEST_F(AITest, AnAIFacesThePlayerWhenItFallsAsleepOnlyWhenThePlayerIsOnItsLeft) {
  struct Case {
    float dx;
    bool flippedBefore;
    bool flippedAfter;
  };
  // At x 400 there is room on both sides: the AIs stand at 600, with the player on their left, and
  // at 200. The third case shows that a flip already set is not cleared when the player is on the
  // right.
  placePlayer({400, 60});
  frames(1);
  for (const Case& c : {Case{200, false, true}, Case{-200, false, false}, Case{-200, true, true}}) {
    AI* ai = aiBeside(c.dx);
    ai->getSprite()->setFlipX(c.flippedBefore);
    frames(1);
    EXPECT_EQ(ai->getSprite()->isFlipX(), c.flippedAfter) << c.dx << " " << c.flippedBefore;
    ai->removeFromLevel();
    frames(1);
  }
}

TEST_F(AITest, ADeadEnemyFadesAndLeavesTheLevelAfterThreePointEightSeconds) {
  struct Case {
    const char* type;
    int dieSounds;
    bool smoke;
  };
  // The bird's profile has "die" and "smoke", the cannon's neither, nor any sound.
  for (const Case& c : {Case{"Enemy.Bird", 2, true}, Case{"Enemy.Cannon", 0, false}}) {
    SCOPED_TRACE(c.type);
    open("shots");
    auto* enemy = static_cast<Enemy*>(createFromMap(c.type, {{"x", "200"}, {"y", "150"}}));
    level_->addAndRemoveObjects();
    frames(1);
    // Children and sounds are compared with their counts from before the death, so whatever the
    // enemy or the reopened level brought along does not matter.
    const std::size_t children = enemy->getChildren().size();
    const int squawks = played("sounds/squawk.wav");
    EXPECT_TRUE(enemy->attackedBy(level_->getPlayer()));
    // This second kill comes on top of the hit that was already deadly, to show that the effects
    // are not doubled.
    enemy->die();
    EXPECT_FALSE(enemy->isAlive());
    frames(1);
    EXPECT_FALSE(enemy->getBody()->IsEnabled()) << "a dead enemy no longer collides";
    EXPECT_EQ(enemy->getChildren().size(), children + (c.smoke ? 1 : 0));
    EXPECT_EQ(played("sounds/squawk.wav") - squawks, c.dieSounds)
        << "at death and when the smoke starts, once however often it is killed";
    // With the frame above this makes 49 frames, or 0.82 s, just past the end of the fade.
    frames(48);
    EXPECT_EQ(enemy->getSprite()->getOpacity(), 0) << "faded after 0.8 s";
    // 3.8 s are 228 frames. This stops at 224, when the enemy must still be there, and the ten
    // frames after it lead to 234.
    frames(3 * 60 - 5);
    EXPECT_TRUE(inLevel(enemy));
    frames(10);
    EXPECT_FALSE(inLevel(enemy)) << "removed 3.8 s after its death";
  }
}

TEST_F(AITest, ADeathInsideAWorldStepShowsItsEffectsAfterIt) {
  auto* bird = static_cast<Enemy*>(createFromMap("Enemy.Bird", {{"x", "200"}, {"y", "150"}}));
  level_->addAndRemoveObjects();
  frames(1);
  const std::size_t children = bird->getChildren().size();
  // Stands in for the level's own listener and kills the bird from inside a contact callback,
  // where Box2D has the world locked and bodies cannot be disabled or destroyed. It ignores which
  // bodies touch, and stops hitting once a hit has counted.
  struct Killing : b2ContactListener {
    void BeginContact(b2Contact*) override {
      if (!done) done = victim->attackedBy(killer);
      alive = victim->isAlive();
      effects = victim->getChildren().size();
    }
    Enemy* victim = nullptr;
    LevelObject* killer = nullptr;
    bool done = false;
    bool alive = true;
    std::size_t effects = 0;
  } killing;
  killing.victim = bird;
  killing.killer = level_->getPlayer();
  level_->getWorld()->SetContactListener(&killing);
  placePlayer({48, 60});
  // Stepping the world directly runs no level update, so what the listener saw is the state before
  // any effect could be caught up.
  for (int step = 0; step < 60 && !killing.done; ++step) level_->getWorld()->Step(kFrame, 8, 1);
  // The level must be the listener again before the assertion below, which may leave the test and
  // destroy `killing` while the world still points to it.
  level_->getWorld()->SetContactListener(level_.get());
  ASSERT_TRUE(killing.done);
  EXPECT_FALSE(killing.alive) << "the hit kills at once";
  EXPECT_EQ(killing.effects, children) << "no smoke inside the step";
  EXPECT_EQ(played("sounds/squawk.wav"), 0);
  frames(2);
  EXPECT_EQ(bird->getChildren().size(), children + 1);
  EXPECT_EQ(played("sounds/squawk.wav"), 2);
}

TEST_F(AITest, AtTheEndOfTheLevelLivingEnemiesSleepAndTheDeadKeepFading) {
  open("bird");
  startPlayer();
  auto* alive = static_cast<Bird*>(objectsOf<Bird>().at(0));
  auto* dead = static_cast<Bird*>(objectsOf<Bird>().at(1));
  // Birds sleep at most half a second, so 60 frames are enough to see the attack begin; the ten
  // after it bring the bird into its flight.
  for (int frame = 0; frame < 60 && alive->getMood() != kMoodAttack; ++frame) frames(1);
  frames(10);
  ASSERT_EQ(alive->getMood(), kMoodAttack);
  dead->die();
  frames(1);
  level_->completeLevel(false);
  EXPECT_EQ(alive->getMood(), kMoodSleep);
  EXPECT_EQ(alive->getBody()->GetLinearVelocity(), b2Vec2(0, 0));
  EXPECT_TRUE(alive->isAnimating(0)) << "the sleep animation";
  EXPECT_FALSE(dead->isAnimating(0)) << "the dead one is not put to sleep";
  // Four seconds outlast both a bird's longest sleep and the 3.8 s that a dead enemy stays.
  frames(4 * 60);
  EXPECT_EQ(alive->getMood(), kMoodSleep) << "after the end nothing wakes";
  EXPECT_FALSE(inLevel(dead)) << "the dead one still left";
}

}  // namespace
