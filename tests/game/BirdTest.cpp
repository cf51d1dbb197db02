/*
 * Follows the birds of the map "bird" from their sleep through a swoop and back, and checks the
 * height limits that a swoop keeps to. The swoop test steps the level until the mood and the mood
 * timer show that the attack has begun, then records the lowest and highest position until the
 * mood is sleep again. The limits are tested without running frames, on birds placed in the open,
 * over a platform and under a ceiling.
 */
#include <gtest/gtest.h>

#include "Game/Bird.h"
#include "Game/Enemy.h"
#include "game/EnemyFixture.h"

namespace {

class BirdTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    open("bird");
    startPlayer();
  }

  // The map's birds: the one high in the air, then the one on the ground.
  Bird* bird(int index) const { return objectsOf<Bird>().at(static_cast<std::size_t>(index)); }
};

TEST_F(BirdTest, ASleepingBirdHangsStillAndCannotBeTouched) {
  Bird* high = bird(0);
  EXPECT_EQ(high->getMood(), kMoodSleep);
  EXPECT_FALSE(high->getBody()->IsEnabled());
  const rp::Point hanging = high->getPosition();
  // Ten frames are 0.17 s, less than the shortest sleep of 0.25 s, so the bird cannot have woken
  // yet.
  frames(10);
  EXPECT_EQ(high->getPosition(), hanging);
  EXPECT_TRUE(high->getSprite()->isFlipX()) << "it fell asleep facing the player on its left";
}

TEST_F(BirdTest, ABirdWakesAndSwoopsTowardThePlayer) {
  struct Case {
    int bird;
    float firstPhase;
  };
  // The high bird dives first; the one on the ground is below its low limit and climbs first.
  for (const Case& c : {Case{0, 2}, Case{1, 1}}) {
    SCOPED_TRACE(c.bird);
    open("bird");
    startPlayer();
    const int caws = played("sounds/caw.wav");
    Bird* swooper = bird(c.bird);
    const rp::Point start = swooper->getPosition();
    int frame = 0;
    // The attack mood alone is not enough: while the timer still equals `getNoTimer`, the swoop
    // has no first phase to compare. The limit of 60 frames ends the wait if the bird never wakes.
    for (; frame < 60 && !(swooper->getMood() == kMoodAttack && swooper->getMoodTimer() != swooper->getNoTimer());
         ++frame) {
      frames(1);
    }
    // The two frames of slack on either side allow 13 to 32 frames for the wait.
    EXPECT_GE(frame, 0.25f * 60 - 2) << "the first sleep lasts 0.25 to 0.5 s";
    EXPECT_LE(frame, 0.5f * 60 + 2);
    EXPECT_EQ(swooper->getMoodTimer(), c.firstPhase);
    EXPECT_TRUE(swooper->getBody()->IsEnabled());
    EXPECT_LT(swooper->getFlySpeedX(), 0) << "toward the player on its left";
    EXPECT_TRUE(swooper->getSprite()->isFlipX());
    EXPECT_TRUE(swooper->isAnimating(1)) << "flying";
    EXPECT_GT(played("sounds/caw.wav"), caws);
    float lowest = start.y;
    float highest = start.y;
    int swoop = 0;
    // The loop may run to 150 frames, past the 121 allowed below, so a swoop that lasts too long
    // shows up as a failure and not as an endless test.
    for (; swoop < 150 && swooper->getMood() == kMoodAttack; ++swoop) {
      frames(1);
      lowest = std::min(lowest, swooper->getPositionY());
      highest = std::max(highest, swooper->getPositionY());
    }
    EXPECT_EQ(swooper->getMood(), kMoodSleep) << "a swoop lasts at most two seconds";
    EXPECT_LE(swoop, 121);
    EXPECT_LT(swooper->getPositionX(), start.x);
    if (c.firstPhase == 2) {
      EXPECT_LT(lowest, swooper->getLowLimit() + 1) << "it came down to the player's height";
    } else {
      EXPECT_GT(highest, swooper->getHighLimit() - 1) << "it rose to the top of the player's height";
    }
    // The body is checked one frame after the mood has changed back to sleep.
    frames(1);
    EXPECT_FALSE(swooper->getBody()->IsEnabled()) << "it hangs again";
  }
}

TEST_F(BirdTest, TheSwoopKeepsClearOfTheFloorBelowAndTheCeilingAbove) {
  const Player* player = level_->getPlayer();
  const float py = player->getPositionY();
  // The collision height is in metres and the limits are in pixels, at 32 to the metre.
  const float ph = player->getCollisionHeight() * 32;
  struct Case {
    const char* where;
    rp::Point position;
    float low;
    float high;
  };
  const float r = 16;
  // The span is the distance between the limits in the open, 1.25 * ph - 2 * r. A floor or ceiling
  // shifts the whole range and keeps its size: if ph were 64, the span would be 48, giving 176 to
  // 224 over the platform and 0 to 48 under the ceiling.
  const float span = ph - r - (-0.25f * ph + r);
  for (const Case& c : {Case{"in the open", {500, 200}, py - 0.25f * ph + r, py + ph - r},
                        Case{"over a platform", {656, 176}, 160 + r, 160 + r + span},
                        Case{"under a ceiling", {848, 44}, 64 - r - span, 64 - r}}) {
    SCOPED_TRACE(c.where);
    auto* swooper = static_cast<Bird*>(Enemy::create("Enemy.Bird"));
    swooper->setPosition(c.position);
    level_->addObject(swooper, nullptr);
    swooper->updateLimits();
    EXPECT_NEAR(swooper->getLowLimit(), c.low, 1e-3);
    EXPECT_NEAR(swooper->getHighLimit(), c.high, 1e-3);
  }
}

}  // namespace
