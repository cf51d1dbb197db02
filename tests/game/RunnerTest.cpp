/*
 * Drives the two kinds of player, Runner and Jumper, through real frames on small maps and checks
 * their bodies, contacts, footsteps and jumps. A test opens a map with play, which also decides
 * the player's class, and usually lets the player settle on the ground before it acts. Taps and
 * frames then change its state, and the tests compare velocities before and after. Velocities and
 * body sizes are in metres, while positions and taps are in points, 32 to the metre.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "Game/CollisionCategories.h"
#include "Game/Jumper.h"
#include "Game/Runner.h"
#include "game/PlayerFixture.h"

namespace {

class RunnerTest : public PlayerFixture {
 protected:
  // The footstep files played so far, in order.
  std::vector<std::string> footsteps() {
    std::vector<std::string> steps;
    for (const auto& effect : audio().playedEffects()) {
      if (effect.file == "sounds/footL.wav" || effect.file == "sounds/footR.wav") steps.push_back(effect.file);
    }
    return steps;
  }
};

TEST_F(RunnerTest, TheBodyIsABoxWithFourThinSensorsAroundIt) {
  Player& player = play("track");
  // The reference is to the base class; typeid looks through it to the class the map really
  // created.
  ASSERT_EQ(typeid(player), typeid(Runner));
  std::vector<int> sensorTags;
  for (b2Fixture* fixture = player.getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    if (fixture->IsSensor()) sensorTags.push_back(static_cast<int>(fixture->GetUserData().pointer));
  }
  EXPECT_EQ(sensorTags.size(), 4u);
  for (int tag : {kFixtureTagFoot, kFixtureTagHead, kFixtureTagRight, kFixtureTagLeft}) {
    EXPECT_EQ(std::count(sensorTags.begin(), sensorTags.end(), tag), 1) << tag;
  }
  // The collision bounds span the box and the side sensors, 0.01 m beyond it on each side, and
  // Box2D's polygon skin around them.
  const float skin = 2 * b2_polygonRadius;
  EXPECT_NEAR(player.getCollisionWidth(), Player::kPlayerWidth + 0.02f + skin, 1e-4f);
  // The box is 1.7 m high to either side of its centre, hence 3.4, and the head and foot sensors
  // add nothing to the height.
  EXPECT_NEAR(player.getCollisionHeight(), 3.4f + skin, 1e-4f);
  // The radius stays the body box's, in points.
  EXPECT_NEAR(player.getRadius(), (1.19f + 1.7f) / 2 * 32, 1e-3f);
}

TEST_F(RunnerTest, AWallStopsTheRunnerUntilTheContactEnds) {
  Player& player = play("track");
  startOnTheGround(player);
  run(5);
  EXPECT_FLOAT_EQ(player.getVelocity().x, 8.0f);
  // The wall stands at tile 30, three tiles high.
  placeAt(player, 30 * 32 - 40, 119);
  run(5);
  EXPECT_GT(player.getRightContacts(), 0);
  EXPECT_EQ(player.getVelocity().x, 0.0f);
  const float blockedAt = player.getPositionX();
  run(10);
  EXPECT_NEAR(player.getPositionX(), blockedAt, 0.5f);
  // Moving the player away ends the contact; the count must drop to zero before the running speed
  // returns.
  placeAt(player, 600, 119);
  run(3);
  EXPECT_EQ(player.getRightContacts(), 0);
  EXPECT_FLOAT_EQ(player.getVelocity().x, 8.0f);
}

TEST_F(RunnerTest, FootstepsAlternateFromTheLeftAtMostFourASecondAndOnlyOnTheGround) {
  Player& player = play("track");
  startOnTheGround(player);
  // Steps may already have sounded while the player settled, so only those of the next second are
  // counted.
  const std::size_t before = footsteps().size();
  run(60);
  const std::vector<std::string> steps = footsteps();
  const std::size_t count = steps.size() - before;
  // Sixty frames are one second. Whether a third or a fourth step falls inside it depends on where
  // in the interval the count begins.
  EXPECT_GE(count, 3u);
  EXPECT_LE(count, 4u);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), "sounds/footL.wav") << "the first step of a level";
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << i;

  placeAt(player, 300, 250);
  const std::size_t inTheAir = footsteps().size();
  // Fifteen frames are a quarter of a second, the shortest gap between two steps, so a step could
  // fall due in this time.
  run(15);
  EXPECT_FALSE(player.canJump());
  EXPECT_EQ(footsteps().size(), inTheAir) << "none in the air";
}

TEST_F(RunnerTest, ATapOnTheGroundJumpsAndInTheAirMakesOneStrokeUnlessAFeatherIsActive) {
  Player& player = play("track");
  startOnTheGround(player);
  tap(rp::Point(240, 240));
  EXPECT_EQ(player.getState(), kPlayerStateJump);
  EXPECT_GT(player.getVelocity().y, 9.0f);
  // Ten frames carry the player clear of the ground, so that the next tap counts as one in the
  // air.
  run(10);
  ASSERT_FALSE(player.canJump());
  tap(rp::Point(240, 240));
  EXPECT_TRUE(player.getHasFlown());
  EXPECT_EQ(player.getState(), kPlayerStateFly);
  const float afterStroke = player.getVelocity().y;
  tap(rp::Point(240, 240));
  // Gravity alone lowers the upward speed, so a smaller value shows that the tap added no lift.
  EXPECT_LT(player.getVelocity().y, afterStroke) << "a second stroke does nothing";

  player.pickup(pickupOfType(kPickupFeather));
  const float beforeFeatherStroke = player.getVelocity().y;
  tap(rp::Point(240, 240));
  EXPECT_GT(player.getVelocity().y, beforeFeatherStroke + 5.0f) << "a feather allows stroke after stroke";
}

TEST_F(RunnerTest, ADeadOrFinishedRunnerStandsInPlace) {
  Player& player = play("track");
  startOnTheGround(player);
  run(3);
  ASSERT_FLOAT_EQ(player.getVelocity().x, 8.0f);
  // Being attacked kills the runner even when no attacker is given.
  player.attackedBy(nullptr);
  run(3);
  EXPECT_EQ(player.getVelocity().x, 0.0f);
  EXPECT_FALSE(player.isAlive());
}

struct JumperCase {
  float tapY;
  float impulse;
};

class JumperTest : public PlayerFixture, public testing::WithParamInterface<JumperCase> {};

// Thirds of the 320-point window, each 105.6 points high.
TEST_P(JumperTest, TheThirdOfTheWindowTappedChoosesTheJump) {
  Player& player = play("jump");
  ASSERT_EQ(typeid(player), typeid(Jumper));
  startOnTheGround(player);
  // Starting from rest makes the velocity after the jump equal to the impulse.
  player.setVelocity(rp::Point());
  // Called directly instead of through a tap, so no frame of gravity blurs the result and heights
  // such as 105.6 arrive exactly.
  player.doJump(kFrame, GetParam().tapY);
  EXPECT_NEAR(player.getVelocity().y, GetParam().impulse, 1e-4f);
  EXPECT_EQ(player.getState(), kPlayerStateJump);
  ASSERT_FALSE(audio().playedEffects().empty());
  EXPECT_EQ(audio().playedEffects().back().file, "sounds/jump.wav");
}

INSTANTIATE_TEST_SUITE_P(Heights, JumperTest,
                         testing::Values(JumperCase{0, 7.5f}, JumperCase{105.6f, 7.5f}, JumperCase{106, 11.25f},
                                         JumperCase{211.2f, 11.25f}, JumperCase{212, 15.0f},
                                         JumperCase{320, 15.0f}));

TEST_F(RunnerTest, AJumperNeverFliesHasASlightlyBouncyBodyAndTheRunnersProfile) {
  Player& player = play("jump");
  EXPECT_EQ(std::string(player.getProfileName()), "Runner");
  EXPECT_EQ(player.getStateAnimation(kPlayerStateRun), std::string("run"));
  for (b2Fixture* fixture = player.getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), Jumper::kBounce);
  }
  startOnTheGround(player);
  // A height of 100 lies in the lowest third and gives the weakest jump, which still keeps the
  // player in the air for the ten frames.
  tap(rp::Point(240, 100));
  run(10);
  ASSERT_FALSE(player.canJump());
  const float rising = player.getVelocity().y;
  tap(rp::Point(240, 100));
  EXPECT_LT(player.getVelocity().y, rising);
  EXPECT_FALSE(player.getHasFlown());
}

}  // namespace
