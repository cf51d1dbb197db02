/*
 * Tests the cannon's body, when and which way it fires, and how a player stands on it. The fixture
 * opens "cannon", starts the player and looks up the cannon; a test that opens the level again
 * must look it up again. Shots are observed by stepping frames and collecting the balls whose
 * delay timer is still running. Sleep and range are told apart by moving the player between places
 * near the cannon and far from it.
 */
#include <gtest/gtest.h>

#include "Game/Cannon.h"
#include "Game/CannonBall.h"
#include "game/EnemyFixture.h"

namespace {

// A player that never gets its first touch.
class WaitingPlayer : public Player {
 public:
  bool isPreTouch() const override { return true; }
};

class CannonTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    open("cannon");
    startPlayer();
    cannon = first<Cannon>();
    // A fatal failure in `SetUp` makes GoogleTest skip the test body, so the tests can use
    // `cannon` without checking it.
    ASSERT_NE(cannon, nullptr);
  }

  // Runs `count` frames and returns the cannon balls that appeared meanwhile: a ball joins the level
  // at the end of the pass that made it and launches in the next.
  std::vector<CannonBall*> firedDuring(int count) {
    std::vector<CannonBall*> fired;
    for (int i = 0; i < count; ++i) {
      frames(1);
      for (CannonBall* ball : objectsOf<CannonBall>()) {
        // A ball with time left on its delay has joined the level but not launched yet. It is in
        // that state after one frame only, so it is not counted twice.
        if (ball->getDelayTimer() > 0) fired.push_back(ball);
      }
    }
    return fired;
  }

  Cannon* cannon = nullptr;
};

TEST_F(CannonTest, ACannonStandsStillOnTheBottomOfItsRectangle) {
  const b2Body* body = cannon->getBody();
  EXPECT_EQ(body->GetType(), b2_staticBody);
  EXPECT_EQ(cannon->getTag(), kTagCannon);
  // The ground row ends at 32 pixels, or 1 m, and the circle's radius is 0.55 m, so its centre is
  // at 1.55 m.
  EXPECT_NEAR(body->GetPosition().y, 32 / 32.0f + 0.55f, 1e-5) << "its circle rests on the ground row";
  EXPECT_NEAR(body->GetPosition().x, (1600 + 20) / 32.0f, 1e-5);
  EXPECT_EQ(body->GetFixtureList()->GetFriction(), 0);
  EXPECT_EQ(body->GetFixtureList()->GetRestitution(), 0);
}

TEST_F(CannonTest, ACannonFiresOnlyWhileThePlayerIsInRange) {
  EXPECT_EQ(Projectile::kRadius[kProjectileCannonBall], 8) << "the cannon set up the tables, not the runner";
  EXPECT_TRUE(firedDuring(5 * 60).empty()) << "the player is far to the left";
  EXPECT_FALSE(cannon->getIsOnScreen());
  placePlayer({1400, 60});
  const std::vector<CannonBall*> first = firedDuring(3);
  ASSERT_EQ(first.size(), 1u) << "its sleep ran out long ago: it fires as soon as it sees the player";
  EXPECT_EQ(first[0]->getAttacker(), cannon);
  EXPECT_EQ(first[0]->getTargetTag(), kTagPlayer);
  // The first shot fell within the three frames before, so the next is due three seconds later,
  // between frames 180 and 186. This window ends at 180 and the next one covers the rest.
  EXPECT_EQ(firedDuring(3 * 60 - 3).size(), 0u) << "then it sleeps three seconds";
  EXPECT_EQ(firedDuring(6).size(), 1u);
  placePlayer({48, 60});
  EXPECT_TRUE(firedDuring(4 * 60).empty()) << "out of range again";
}

TEST_F(CannonTest, NoEnemyWakesBeforeThePlayersFirstTouch) {
  Player* started = level_->getPlayer();
  const rp::RefPtr<WaitingPlayer> waiting = rp::makeRef<WaitingPlayer>();
  waiting->setPosition({1400, 60});
  // The cannon must be on screen below, so that its silence can only come from the missing touch
  // and not from the distance.
  usePlayer(waiting.get());
  frames(2);
  ASSERT_TRUE(cannon->getIsOnScreen());
  EXPECT_TRUE(firedDuring(5 * 60).empty());
  EXPECT_EQ(cannon->getMood(), kMoodSleep);
  usePlayer(started);
  placePlayer(waiting->getPosition());
  EXPECT_EQ(firedDuring(3).size(), 1u);
}

TEST_F(CannonTest, ACannonFiresTowardTheSideItFellAsleepFacing) {
  struct Case {
    float playerX;
    bool facesLeft;
  };
  // The cannon's centre is at x 1620, so the player stands on its left at 1400 and on its right at
  // 1700.
  for (const Case& c : {Case{1400, true}, Case{1700, false}}) {
    SCOPED_TRACE(c.playerX);
    open("cannon");
    cannon = first<Cannon>();
    // The player is moved before the first frame runs, because the cannon picks its side when it
    // falls asleep.
    placePlayer({c.playerX, 60});
    startPlayer();
    const std::vector<CannonBall*> fired = firedDuring(3 * 60 + 5);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(cannon->getSprite()->isFlipX(), c.facesLeft);
    EXPECT_EQ(fired[0]->getVector(), rp::Point(c.facesLeft ? -1.0f : 1.0f, 0));
    EXPECT_EQ(fired[0]->getPositionX() < cannon->getPositionX(), c.facesLeft);
  }
}

TEST_F(CannonTest, APlayerStandsOnACannonAndLeavesItForTheAir) {
  Player* player = level_->getPlayer();
  placePlayer({1620, 170});
  frames(1);
  ASSERT_FALSE(player->canJump()) << "high in the air";
  // Dropped from just above the cannon's circle, clear of the ground row.
  placePlayer({1620, 67 + player->getCollisionHeight() * 16 + 4});
  // The circle's top is at (1 + 2 * 0.55) * 32 = 67.2 pixels, and 16 pixels per metre of height is
  // half the player, so the fall is about four pixels.
  for (int i = 0; i < 30 && !player->canJump(); ++i) frames(1);
  ASSERT_TRUE(player->canJump()) << "standing on a cannon counts as ground";
  EXPECT_EQ(player->getGroundContacts(), 1);
  placePlayer({1620, 170});
  frames(1);
  EXPECT_EQ(player->getGroundContacts(), 0) << "the end of the cannon's contact is counted as its begin was";
  EXPECT_FALSE(player->canJump());
}

}  // namespace
