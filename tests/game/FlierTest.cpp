/*
 * Checks the physics and controls of two flying players, Flier and Pilot, in maps started with
 * play(). The tests feed touches or a held joystick, advance frames with run() and compare the
 * resulting velocity, angle and shots with values worked out from Box2D's integration. Input is
 * handled after the physics step of its frame, so a push or flap shows in the velocity one frame
 * later, and many checks step twice for that reason. The last test drives a hand-made pilot
 * directly instead of through the frame loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>
#include <typeinfo>

#include "Game/CollisionCategories.h"
#include "Game/Flier.h"
#include "Game/LevelLayer.h"
#include "Game/Pilot.h"
#include "Game/Projectile.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "game/LevelLayerProbe.h"
#include "game/SportFixture.h"

namespace {

class FlierTest : public SportFixture {};

TEST_F(FlierTest, AnAccurateBodyWithoutSizeRatioIsAnEllipseThreeTimesAsWideAsHighAndWeightless) {
  Player& flier = play("fly");
  ASSERT_EQ(typeid(flier), typeid(Flier));
  b2Fixture* body = flier.getStateFixture(0);
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->GetType(), b2Shape::e_polygon);
  const auto* ellipse = static_cast<const b2PolygonShape*>(body->GetShape());
  // Box2D allows eight vertices a polygon by default, so sixteen depend on a build with a raised
  // limit.
  EXPECT_EQ(ellipse->m_count, 16);
  b2AABB box;
  ellipse->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
  // ComputeAABB() adds the polygon's skin radius, which is taken off again. With the identity
  // transform the upper bound is then the half size: 3 * 0.85 = 2.55 wide and 0.85 high.
  EXPECT_NEAR(box.upperBound.x - b2_polygonRadius, 3 * 0.85f, 1e-4f);
  EXPECT_NEAR(box.upperBound.y - b2_polygonRadius, 0.85f, 1e-4f);
  int sensors = 0;
  for (b2Fixture* fixture = flier.getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    EXPECT_EQ(fixture->GetRestitution(), 0.0f);
    if (!fixture->IsSensor()) continue;
    ++sensors;
    const auto tag = fixture->GetUserData().pointer;
    EXPECT_TRUE(tag == kFixtureTagFoot || tag == kFixtureTagRight) << tag;
  }
  EXPECT_EQ(sensors, 2);
  EXPECT_EQ(flier.getBody()->GetGravityScale(), 0.0f);
  EXPECT_EQ(flier.getMaxRunSpeed(), 0.0f) << "the Runner's rule: the profile's runSpeed sets no cap";
  EXPECT_EQ(flier.getRunSpeed(), 5.0f);
}

TEST_F(FlierTest, TheFirstTapBringsGravityAndFlapsWithoutStartingTheRun) {
  Player& flier = play("fly");
  const b2Vec2 start = flier.getBody()->GetPosition();
  // Half a second without input, compared exactly: even a tiny drift before the first tap would
  // fail.
  run(30);
  EXPECT_EQ(flier.getBody()->GetPosition(), start) << "weightless and still until the first tap";
  EXPECT_TRUE(flier.isPreTouch());
  level_->onTouchBegan(rp::Point(240, 160));
  run(1);
  ASSERT_FALSE(flier.isPreTouch());
  EXPECT_EQ(flier.getBody()->GetGravityScale(), 1.0f);
  EXPECT_TRUE(flier.isAnimating(kPlayerStateFly));
  EXPECT_FALSE(flier.isAnimating(kPlayerStateRun));
  EXPECT_TRUE(flier.getHasFlown());
  // One step of the flap's 100 × flyPower less the first tap's 10 × flyPower, and of gravity.
  run(1);
  // 90 * 4.5 / 60 = 6.75 m/s before gravity's share is taken off, which stays below the vertical
  // clamp of 7, so the clamp doesn't hide an error in the flap.
  EXPECT_NEAR(flier.getVelocity().y, (90 * 4.5f + gravity()) / 60, 1e-3f);
  EXPECT_FLOAT_EQ(flier.getVelocity().x, 5.0f);
}

TEST_F(FlierTest, EveryTapFlapsStraightUpAlsoInTheAirAfterAStroke) {
  Player& flier = play("fly");
  tap();
  run(40);
  for (int stroke = 0; stroke < 2; ++stroke) {
    ASSERT_TRUE(flier.getHasFlown());
    // Measured before the touch, since the expected speed builds on it. The two frames that follow
    // add gravity twice but the flap once: 450 / 60 = 7.5 m/s, so a fall at -2 turns into 5.5 less
    // gravity's share.
    const float before = flier.getVelocity().y;
    ASSERT_LT(before, 0) << "falling again, stroke " << stroke;
    level_->onTouchBegan(rp::Point(240, 10));
    run(2);
    level_->onTouchEnded(rp::Point(240, 10));
    // The flap acts in the step after the frame that took the touch: a little over 7 m/s up, then
    // the vertical clamp.
    const float expected = std::min(before + (100 * 4.5f + 2 * gravity()) / 60, 7.0f);
    EXPECT_NEAR(flier.getVelocity().y, expected, 1e-3f) << stroke;
    EXPECT_FLOAT_EQ(flier.getVelocity().x, 5.0f) << "no forward push: " << stroke;
    run(40);
  }
}

TEST_F(FlierTest, ThePlainPlayersLimitsHoldAndNoFootstepsPlay) {
  Player& flier = play("fly");
  tap();
  run(10);
  flier.getBody()->SetLinearVelocity(b2Vec2(12, 20));
  run(1);
  EXPECT_NEAR(flier.getVelocity().x, 12, 1e-4f) << "no cap";
  EXPECT_FLOAT_EQ(flier.getVelocity().y, 7.0f) << "the profile's maxVelocityY";
  // Below the run speed the flier is brought up to 5, while 12 above was left alone: for it the
  // run speed is a floor and not a cap.
  flier.getBody()->SetLinearVelocity(b2Vec2(1, 0));
  run(1);
  EXPECT_FLOAT_EQ(flier.getVelocity().x, 5.0f);
  // The wait for landing is bounded at 240 frames, so a flier that never touches down fails the
  // assertion instead of hanging the test. The second on the ground afterwards gives footsteps
  // time to play if there were any.
  for (int i = 0; i < 240 && !flier.getContactBelow(); ++i) run(1);
  ASSERT_TRUE(flier.getContactBelow());
  run(60);
  for (const auto& effect : audio().playedEffects()) {
    EXPECT_NE(effect.file, "sounds/footL.wav");
    EXPECT_NE(effect.file, "sounds/footR.wav");
  }
}

class PilotTest : public SportFixture {
 protected:
  void TearDown() override {
    // The joystick belongs to the shared LevelLayer instance, so it is let go here to keep a held
    // stick from reaching the next test.
    LevelLayerProbe::holdJoystick(*LevelLayer::Instance(), -1, rp::Point(), rp::Point());
    SportFixture::TearDown();
  }

  // Loads the map but sends no input, so the pilot is still waiting for its first touch. Tests
  // that need it under way use flyStarted().
  Pilot& fly() {
    Player& player = play("pilot");
    EXPECT_EQ(typeid(player), typeid(Pilot));
    return static_cast<Pilot&>(player);
  }

  Pilot& flyStarted() {
    Pilot& pilot = fly();
    tap();
    EXPECT_FALSE(pilot.isPreTouch());
    return pilot;
  }

  // Holds the stick at `offset` from its centre at (50, 50): an offset of (0, 20) puts the finger
  // at (50, 70).
  void stick(rp::Point offset) {
    LevelLayerProbe::holdJoystick(*LevelLayer::Instance(), 7, rp::Point(50, 50), rp::Point(50, 50) + offset);
  }
};

TEST_F(PilotTest, TheProfilesRunSpeedFixesTheSpeed) {
  Pilot& pilot = flyStarted();
  EXPECT_EQ(pilot.getRunSpeed(), 5.0f);
  EXPECT_EQ(pilot.getMaxRunSpeed(), 5.0f);
  EXPECT_FALSE(pilot.getStopOnComplete());
  // Unlike the Flier, the pilot is also slowed down: 1 is raised to 5 and 9 is cut to 5 within one
  // frame.
  for (float speed : {1.0f, 5.0f, 9.0f}) {
    pilot.getBody()->SetLinearVelocity(b2Vec2(speed, 0));
    run(1);
    EXPECT_FLOAT_EQ(pilot.getVelocity().x, 5.0f) << speed;
  }
  run(60);
  EXPECT_EQ(pilot.getBody()->GetGravityScale(), 0.0f) << "no gravity, also after the start";
  EXPECT_NEAR(pilot.getVelocity().y, 0, 1e-6f);
}

TEST_F(PilotTest, ItStartsOnTheFirstTapOrTheJoystickWithTheEngineLooping) {
  for (bool joystick : {false, true}) {
    Pilot& pilot = fly();
    run(5);
    ASSERT_TRUE(pilot.isPreTouch());
    if (joystick) {
      // Holding the stick at its centre is enough to start; it needs no deflection.
      stick(rp::Point(0, 0));
      run(1);
    } else {
      tap();
    }
    EXPECT_FALSE(pilot.isPreTouch()) << joystick;
    EXPECT_TRUE(pilot.isAnimating(kPlayerStateFly)) << joystick;
    EXPECT_NE(pilot.getSoundId(), -1) << "the looping engine sound: " << joystick;
    // Released before the next pass, where a stick still held would start the new pilot before its
    // first check.
    LevelLayerProbe::holdJoystick(*LevelLayer::Instance(), -1, rp::Point(), rp::Point());
  }
}

TEST_F(PilotTest, TheJoystickPushesWithADeadZoneUpAndDown) {
  Pilot& pilot = flyStarted();
  run(5);
  const float mass = pilot.getBody()->GetMass();
  ASSERT_GT(mass, 1.0f) << "the mass comes from the fixtures' area";
  // Box2D's damping after the force: v × 1 / (1 + h × 0.8).
  const float damping = 1 / (1 + 0.8f / 60);
  struct Case {
    rp::Point offset;
    float startY;
    // Whether the vertical speed is set to 0 before the push.
    bool stopped;
    // The force's vertical part.
    float pushY;
  };
  // The speed is stopped when the stick points against the current vertical motion, as with a push
  // of 20 up while sinking at 3. A push along with the motion, such as 20 up while climbing at 1,
  // adds to it. An offset of 4 lies in the dead zone and gives no force.
  const Case cases[] = {
      {{20, 4}, 0, false, 0},
      // The sign test comes before the dead zone: a small push down still stops a climb.
      {{0, -4}, 1, true, 0},
      {{0, 20}, 0, false, 20 * 4.5f},
      {{0, 20}, -3, true, 20 * 4.5f},
      {{0, -20}, 2, true, -20 * 4.5f},
      {{0, 20}, 1, false, 20 * 4.5f},
  };
  for (const Case& c : cases) {
    // A centred frame uses up the force left by the previous case, which would otherwise act in
    // this case's first step.
    stick(rp::Point(0, 0));
    run(1);
    pilot.getBody()->SetLinearVelocity(b2Vec2(5, c.startY));
    stick(c.offset);
    run(1);
    // After one frame the new push hasn't acted yet. A stopped speed is exactly 0 because it is
    // reset after the step; otherwise the start speed has only been damped, from 1 to about
    // 0.9868.
    const float first = pilot.getVelocity().y;
    if (c.stopped) {
      EXPECT_EQ(first, 0.0f) << c.offset.y << " from " << c.startY;
    } else {
      EXPECT_NEAR(first, c.startY * damping, 1e-5f) << c.offset.y << " from " << c.startY;
    }
    run(1);
    // The push of a frame acts in the next step.
    EXPECT_NEAR(pilot.getVelocity().y, (first + c.pushY / mass / 60) * damping, 1e-5f)
        << c.offset.x << "," << c.offset.y << " from " << c.startY;
    EXPECT_FLOAT_EQ(pilot.getVelocity().x, 5.0f);
  }
}

TEST_F(PilotTest, ThePitchStaysWithinFortyFiveDegreesAndComesBackToLevel) {
  Pilot& pilot = flyStarted();
  EXPECT_FALSE(pilot.getBody()->IsFixedRotation()) << "the profile's doPitch";
  EXPECT_NEAR(pilot.getBody()->GetAngularDamping(), 0.8f, 1e-6f);
  EXPECT_NEAR(pilot.getBody()->GetLinearDamping(), 0.8f, 1e-6f);
  for (float tilt : {50.0f, -60.0f}) {
    pilot.setAngle(tilt);
    pilot.getBody()->SetAngularVelocity(1);
    run(1);
    // The limit keeps the sign of the tilt: 50 comes back as 45 and -60 as -45. The spin is
    // cleared too, so that it can't carry the nose past the limit again.
    EXPECT_NEAR(pilot.getAngle(true), std::copysign(45.0f, tilt), 1e-3f) << tilt;
    EXPECT_EQ(pilot.getBody()->GetAngularVelocity(), 0.0f) << tilt;
  }
  pilot.setAngle(0.5f);
  run(1);
  EXPECT_EQ(pilot.getAngle(true), 0.0f) << "within a degree the nose is set level";
  pilot.setAngle(20);
  run(30);
  EXPECT_LT(pilot.getAngle(true), 20.0f) << "the levelling torque brings the nose up";
}

TEST_F(PilotTest, TheStickPitchesTheNoseAndTheSpinIsLimited) {
  Pilot& pilot = flyStarted();
  stick(rp::Point(30, 0));
  run(10);
  // The player's angle is positive clockwise, opposite to Box2D's own body angle.
  EXPECT_GT(pilot.getAngle(true), 0.0f) << "pushing right turns the body clockwise";
  pilot.setAngle(0);
  // The stick is still held to the right, and a negative spin in Box2D is clockwise, so the stick
  // pushes the same way as the spin and the limit has to hold against both.
  pilot.getBody()->SetAngularVelocity(-5);
  run(1);
  EXPECT_LE(std::fabs(pilot.getBody()->GetAngularVelocity()), 2.0f);
}

TEST_F(PilotTest, EveryTapAfterTheStartFiresAShotThatStartsBehindThePilot) {
  Pilot& pilot = flyStarted();
  // Two frames leave time for a shot from the starting tap to appear in the object layer, so the
  // empty list means that none was fired.
  run(2);
  EXPECT_TRUE(objectsOf<Projectile>().empty()) << "the start tap fires nothing";
  tap();
  // The tap counts when the finger is lifted; the next update fires.
  run(1);
  const std::vector<Projectile*> shots = objectsOf<Projectile>();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->getProjectileClass(), kProjectileDefault) << "no fallWhenDead, no grenade";
  EXPECT_EQ(shots[0]->getAttacker(), &pilot);
  EXPECT_EQ(eventsOf(LevelEvents::Kind::kFire), (std::vector<std::string>{"Projectile"}));
  // The negative x puts the shot's starting point behind the pilot, 130 points back and level with
  // it.
  EXPECT_EQ(pilot.calcFireOffset(rp::Point(0.5f, 0.5f)), rp::Point(-130, 0));
}

// A pilot whose profile would make it a bomber.
class BomberPilot : public Pilot {
 public:
  // This one flag decides two things tested below: taps drop grenades instead of firing default
  // shots, and the wreck sinks after death.
  BomberPilot() { fallWhenDead = true; }
};

TEST_F(PilotTest, ABomberDropsGrenadesAndItsWreckSinksAtLeastFourMetresASecond) {
  fly();
  auto bomber = rp::RefPtr<BomberPilot>::adopt(new BomberPilot());
  rp::Dictionary* properties = rp::Dictionary::create();
  for (const auto& [key, value] : {std::pair{"x", "300"}, {"y", "200"}, {"width", "142"}, {"height", "58"}}) {
    properties->setObject(rp::String::create(value), key);
  }
  bomber->retain();
  level_->addObject(bomber.get(), properties);
  // Puts the new bomber into the level before it is given any input.
  level_->addAndRemoveObjects();
  // Driven by hand, so that the map's own pilot takes none of the touches.
  level_->onTouchBegan(rp::Point(400, 250));
  bomber->updateTouch(kFrame);
  ASSERT_FALSE(bomber->isPreTouch());
  // The first touch was used up by the start. A shot needs a touch that begins and ends before
  // updateTouch() looks at it.
  level_->onTouchBegan(rp::Point(400, 250));
  level_->onTouchEnded(rp::Point(400, 250));
  bomber->updateTouch(kFrame);
  // The grenade has to be moved into the object layer before objectsOf() can find it.
  level_->addAndRemoveObjects();
  const std::vector<Projectile*> shots = objectsOf<Projectile>();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->getProjectileClass(), kProjectileGrenade);
  EXPECT_EQ(shots[0]->getAttacker(), bomber.get());
  EXPECT_EQ(eventsOf(LevelEvents::Kind::kFire), (std::vector<std::string>{"Grenade"}));

  // An attack without an attacker kills the pilot, whereas an Enemy ignores one.
  bomber->attackedBy(nullptr);
  ASSERT_FALSE(bomber->isAlive());
  struct Case {
    b2Vec2 velocity;
    float sinking;
  };
  // Only the vertical speed is held, and only when it sinks slower; the wreck keeps its drift.
  for (const Case& c : {Case{{3, 2}, -4}, Case{{3, -1}, -4}, Case{{-2, -7}, -7}}) {
    bomber->getBody()->SetLinearVelocity(c.velocity);
    // Called directly with no physics step in between, so the result can be compared exactly.
    // Vertical speeds of 2 and -1 both become -4, while -7 already sinks faster and stays.
    bomber->updateVelocity();
    EXPECT_EQ(bomber->getBody()->GetLinearVelocity(), b2Vec2(c.velocity.x, c.sinking)) << c.velocity.y;
  }
}

}  // namespace
