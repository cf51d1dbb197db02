/*
 * Tests the bicycle player: its fixtures, the dive while a finger is down, its speed limits,
 * animations, walls and the lean on slopes. `ride` loads the level "cycle", and `rideOnTheGround`
 * adds the starting tap and waits for ground contact. The tests then place the rider or set its
 * velocity directly, run single frames and compare the change with what gravity alone would give.
 * Contacts follow the physics step, so a rider that was moved needs at least one frame before its
 * contacts are right.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <typeinfo>

#include "Game/CollisionCategories.h"
#include "Game/Cycler.h"
#include "engine/sprites/Sprite.h"
#include "game/SportFixture.h"

namespace {

class CyclerTest : public SportFixture {
 protected:
  Cycler& ride() {
    Player& player = play("cycle");
    // Compares the exact dynamic type, which the cast below relies on.
    EXPECT_EQ(typeid(player), typeid(Cycler));
    return static_cast<Cycler&>(player);
  }

  // Started by a tap, then on the ground.
  Cycler& rideOnTheGround() {
    Cycler& cycler = ride();
    tap();
    // Two seconds are the limit of the wait. The check after it is an EXPECT because GoogleTest's
    // ASSERT macros cannot be used in a function that returns a value.
    for (int i = 0; i < 120 && !cycler.getContactBelow(); ++i) run(1);
    EXPECT_TRUE(cycler.getContactBelow());
    return cycler;
  }

  // A static slab whose fixture carries `slope` (hundredths of a degree) as terrain fixtures do,
  // its top one metre above the tiles, under the rider's next few metres.
  void slabWithSlope(float x, int slope) {
    b2BodyDef definition;
    definition.position.Set(x / kPixelsPerMetre, 2.5f);
    b2Body* slab = level_->getWorld()->CreateBody(&definition);
    b2PolygonShape shape;
    // These are half sizes: the slab is 8 m wide and reaches from 2 m, where the tiles end, up to
    // 3 m.
    shape.SetAsBox(4, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    // The inner cast widens the int with its sign, so a negative slope such as -2250 keeps its
    // value when it is read back as a signed number.
    fixture.userData.pointer = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(slope));
    slab->CreateFixture(&fixture);
  }
};

TEST_F(CyclerTest, TheBicycleIsAWheelWithAFootAndARightSideSensor) {
  Cycler& cycler = ride();
  // The expected sizes follow from this: a wheel with a radius of 0.85 m centred 0.85 m below the
  // body's origin, and so a lowest point at -1.7 m.
  const float h = 1.7f;
  int foot = 0;
  int right = 0;
  int solid = 0;
  for (b2Fixture* fixture = cycler.getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
    EXPECT_EQ(fixture->GetRestitution(), 0.0f);
    b2AABB box;
    // With an identity transform the box is in the body's own coordinates, wherever the rider is.
    fixture->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    const b2Vec2 centre = box.GetCenter();
    switch (fixture->GetUserData().pointer) {
      case kFixtureTagFoot:
        ++foot;
        EXPECT_TRUE(fixture->IsSensor());
        EXPECT_NEAR(centre.y, -0.9f * h, 1e-5f);
        // Box2D widens a polygon's bounding box by its skin, so the skin is added back to get the
        // edge of the shape itself.
        EXPECT_NEAR(box.lowerBound.y + b2_polygonRadius, -h, 1e-5f)
            << "the foot sensor's bottom is the wheel's lowest point";
        break;
      case kFixtureTagRight:
        ++right;
        EXPECT_TRUE(fixture->IsSensor());
        EXPECT_NEAR(centre.x, 0.4f * h + 0.01f, 1e-5f);
        EXPECT_NEAR(centre.y, 0.45f * h, 1e-5f);
        break;
      // Any fixture without the foot or right tag ends up here, so an additional sensor would
      // raise `solid` and fail the count below.
      default:
        ++solid;
        EXPECT_EQ(fixture, cycler.getStateFixture(0));
        ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
        EXPECT_NEAR(fixture->GetShape()->m_radius, 0.5f * h, 1e-6f);
        EXPECT_NEAR(centre.y, -0.5f * h, 1e-5f);
        break;
    }
  }
  EXPECT_EQ(foot, 1);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(solid, 1) << "no left sensor, no head sensor";
  EXPECT_TRUE(cycler.getBody()->IsBullet());
  EXPECT_TRUE(cycler.getBody()->IsFixedRotation());
  EXPECT_EQ(cycler.getMinVelocityY(), -40.0f);
  EXPECT_EQ(cycler.getMaxRunSpeed(), 0.0f);
  EXPECT_EQ(cycler.getRunSpeed(), 6.0f) << "from the profile";
}

TEST_F(CyclerTest, AFingerHeldDownFromTheStartOnlyStartsAtFirstAndDivesFromTheNextFrameOn) {
  Cycler& cycler = ride();
  run(2);
  // In the air, where only gravity and the dive change the vertical speed.
  placeAt(cycler, 200, 250);
  level_->onTouchBegan(rp::Point(100, 100));
  int frames = 0;
  while (cycler.isPreTouch() && frames < 10) {
    run(1);
    ++frames;
  }
  ASSERT_FALSE(cycler.isPreTouch());
  EXPECT_TRUE(cycler.isAnimating(kPlayerStateRun));
  // The change in vertical speed that gravity makes in one frame; the dive is measured as what
  // comes on top of it.
  const float g = gravity() / 60;
  const float started = cycler.getVelocity().y;
  run(1);
  EXPECT_NEAR(cycler.getVelocity().y - started, g, 1e-4f) << "the start touch pushed nothing";
  // While the finger is down, a frame adds 50/60 = 0.83 m/s downward and 5/60 = 0.08 m/s forward.
  for (int frame = 0; frame < 3; ++frame) {
    const rp::Point before = cycler.getVelocity();
    run(1);
    EXPECT_NEAR(cycler.getVelocity().y - before.y, g - 50.0f / 60, 1e-4f) << "diving, frame " << frame;
    EXPECT_NEAR(cycler.getVelocity().x - before.x, 5.0f / 60, 1e-4f) << "pushed forward, frame " << frame;
  }
  EXPECT_TRUE(level_->getIsTouched()) << "the dive does not use the touch up";
  level_->onTouchEnded(rp::Point(100, 100));
  // The push of the last frame held acts in the step after it.
  run(1);
  const rp::Point released = cycler.getVelocity();
  run(1);
  EXPECT_NEAR(cycler.getVelocity().y - released.y, g, 1e-4f) << "no dive once the finger is up";
}

TEST_F(CyclerTest, TheSpeedNeverDropsBelowRunSpeedHasNoCapAndFallsAtMostFortyMetresASecond) {
  struct Case {
    const char* what;
    float y;
    b2Vec2 velocity;
    float leastX;
    float mostX;
    // The vertical speed after one frame, before gravity's share; 0 to leave it unchecked.
    float expectedY;
  };
  // The tiles end at 64 pixels and the rider reaches 1.7 * 32 = 54.4 below its centre, so it
  // stands at 118.4: a y of 119 is on the ground but for half a pixel, and 280 is well up in the
  // air.
  const Case cases[] = {
      {"slow on the ground", 119, {1, 0}, 6, 6.01f, 0},
      {"fast downhill", 119, {14, 0}, 13, 14, 0},
      {"falling too fast", 280, {6, -60}, 6, 6.2f, -40},
      {"falling within the limit", 280, {6, -30}, 6, 6.2f, -30},
  };
  for (const Case& c : cases) {
    Cycler& cycler = rideOnTheGround();
    placeAt(cycler, 300, c.y);
    cycler.getBody()->SetLinearVelocity(c.velocity);
    run(1);
    EXPECT_GE(cycler.getVelocity().x, c.leastX) << c.what;
    EXPECT_LE(cycler.getVelocity().x, c.mostX) << c.what;
    if (c.expectedY != 0) {
      // A fall that was cut to the limit reads -40 with nothing added, while a fall within it has
      // gained one frame of gravity.
      const float fallen = c.expectedY == -40 ? 0 : gravity() / 60;
      EXPECT_NEAR(cycler.getVelocity().y, c.expectedY + fallen, 1e-3f) << c.what;
    }
  }
}

TEST_F(CyclerTest, OffTheGroundTheAirborneAnimationWaitsForMoreThanAFiftiethOfASecondAndLandingRunsAgain) {
  Cycler& cycler = rideOnTheGround();
  run(5);
  ASSERT_TRUE(cycler.isAnimating(kPlayerStateRun));
  placeAt(cycler, 300, 200);
  // Two frames are 0.033 s, still short of the 0.05 s after which the animation changes.
  run(2);
  EXPECT_FALSE(cycler.getContactBelow());
  EXPECT_LT(cycler.getAirTime(), 0.05f);
  EXPECT_TRUE(cycler.isAnimating(kPlayerStateRun)) << "a bump this short keeps the run";
  // Three frames of 1/60 s add up to a little more than 0.05 s in floats.
  run(1);
  EXPECT_GT(cycler.getAirTime(), 0.05f);
  EXPECT_TRUE(cycler.isAnimating(kPlayerStateFly));
  for (int i = 0; i < 120 && !cycler.getContactBelow(); ++i) run(1);
  ASSERT_TRUE(cycler.getContactBelow());
  // The animation is checked one frame after the contact was first seen.
  run(1);
  EXPECT_TRUE(cycler.isAnimating(kPlayerStateRun));
}

TEST_F(CyclerTest, AWallInTheAirStopsTheRiderWhileOnTheGroundItKeepsPushing) {
  Cycler& cycler = rideOnTheGround();
  // The wall stands at tile 30, from the ground three tiles up; the side sensor reaches 0.01 m
  // beyond the wheel.
  placeAt(cycler, 30 * 32 - (0.85f + 0.005f) * 32, 140);
  // The wheel's edge is now 0.005 m short of the wall, which the side sensor overlaps by the other
  // half of its 0.01 m. At y 140 the rider is also clear of the ground, where it would stand at
  // 118.4.
  run(1);
  ASSERT_GT(cycler.getRightContacts(), 0);
  ASSERT_FALSE(cycler.getContactBelow());
  EXPECT_EQ(cycler.getVelocity().x, 0.0f);
  for (int i = 0; i < 120 && !cycler.getContactBelow(); ++i) run(1);
  ASSERT_TRUE(cycler.getContactBelow());
  ASSERT_GT(cycler.getRightContacts(), 0);
  // The wall still touches the sensor, yet on the ground the rider is given its run speed again.
  EXPECT_EQ(cycler.getVelocity().x, 6.0f);
}

TEST_F(CyclerTest, OnTheGroundTheSpriteLeansWithTheSlopeUnderTheWheelAndKeepsItsLeanInTheAir) {
  struct Case {
    int slope;
    float degrees;
  };
  for (const Case& c : {Case{1500, 15}, Case{-2250, -22.5f}, Case{0, 0}}) {
    Cycler& cycler = rideOnTheGround();
    run(2);
    EXPECT_EQ(cycler.getSprite()->getRotation(), 0.0f) << "on tiles, which are flat";
    // The slab is centred 100 pixels ahead, and the rider is then set down over its middle, one
    // pixel above the top: 96 + 54.4 + 1. The rider has not moved between the two calls, so both
    // use the same x.
    slabWithSlope(cycler.getPositionX() + 100, c.slope);
    placeAt(cycler, cycler.getPositionX() + 100, 3 * 32 + 1.7f * 32 + 1);
    // The contacts of where it was end in the next step.
    run(1);
    for (int i = 0; i < 60 && !cycler.getContactBelow(); ++i) run(1);
    ASSERT_TRUE(cycler.getContactBelow()) << c.slope;
    run(1);
    // No case has this slope, so a value that was not written would be noticed.
    float slope = 99;
    ASSERT_TRUE(cycler.groundSlope(slope));
    EXPECT_FLOAT_EQ(slope, c.degrees);
    EXPECT_FLOAT_EQ(cycler.getSprite()->getRotation(), c.degrees) << c.slope;
    // Lifted far above the slab, the rider loses the contact in the next step; the second frame
    // shows that the rotation is not reset afterwards.
    placeAt(cycler, cycler.getPositionX(), 280);
    run(2);
    EXPECT_FALSE(cycler.groundSlope(slope)) << "nothing under the wheel";
    EXPECT_FLOAT_EQ(cycler.getSprite()->getRotation(), c.degrees) << "the air keeps the lean";
  }
}

}  // namespace
