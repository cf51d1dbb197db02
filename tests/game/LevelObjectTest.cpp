/*
 * Exercises one LevelObject at a time inside a small loaded level: flags from map properties,
 * profile lookup, activation, collision filtering, angles, fixtures, ray casts, triggers, sounds
 * and upsized death areas. The fixture class loads "layers" before each test; add() then puts an
 * object into the level, and boxAt() builds on it to give the object a placed body with one box.
 * Positions of nodes are in points and those of bodies in metres, at 32 points a metre, so
 * expected values convert between the two. Most checks call the object directly and run no physics
 * step.
 */
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "Game/CollisionCategories.h"
#include "Game/LevelLayer.h"
#include "LevelFixture.h"
#include "ProbeObject.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "kit/KITProfile.h"

namespace {

// Every value is stored as a String, numbers included, so the code that reads the dictionary has
// to parse "10" as it would from a map.
rp::Dictionary* dictionary(std::initializer_list<std::pair<const char*, const char*>> entries) {
  rp::Dictionary* made = rp::Dictionary::create();
  for (const auto& [key, value] : entries) made->setObject(rp::String::create(value), key);
  return made;
}

// An object named "Probe", whose profile exists only as "ProbeRun".
class NamedProbe : public ProbeObject {
 public:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  explicit NamedProbe(const char* name = "Probe") : className_(name) {}
  const char* className() const override { return className_; }
  // Goes straight to LevelObject::update, past anything ProbeObject does there, because the toggle
  // test needs the base update to apply the pending change.
  void update(float dt) override { LevelObject::update(dt); }

 private:
  const char* className_;
};

class LevelObjectTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    load("layers");
  }

  // addObject only queues, so the queue is emptied at once and the object is in the level when
  // this returns. The template keeps the concrete type, which lets callers reach probe members
  // without a cast.
  template <typename Object>
  Object* add(Object* object, rp::Dictionary* properties = nullptr) {
    level_->addObject(object, properties);
    level_->addAndRemoveObjects();
    return object;
  }

  // Takes points and moves the body, not the node: {300, 300} becomes 9.375 metres each way. The
  // half extents of 0.5 make a box one metre, or 32 points, wide, here spanning 284 to 316. The
  // body is placed before its fixture is made, and that box is its newest fixture.
  LevelObject* boxAt(rp::Point at) {
    auto* object = add(new NamedProbe());
    object->getBody()->SetTransform(b2Vec2(at.x / 32, at.y / 32), 0);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    object->createFixture(&box);
    return object;
  }
};

TEST_F(LevelObjectTest, MapPropertiesSetTheFlags) {
  struct Case {
    const char* key;
    const char* value;
    bool trigger;
    bool death;
    bool destructible;
    int pickup;
  };
  // "destructible" sets the death flag as well as its own, and "Coin" gives no pickup because the
  // match is case-sensitive.
  for (const Case& c : {Case{"trigger", "message", true, false, false, kPickupNone},
                        Case{"death", "", false, true, false, kPickupNone},
                        Case{"destructible", "", false, true, true, kPickupNone},
                        Case{"pickup", "coin", false, false, false, kPickupCoin},
                        Case{"pickup", "feather", false, false, false, kPickupFeather},
                        Case{"pickup", "invincible", false, false, false, kPickupInvincible},
                        Case{"pickup", "pistol", false, false, false, kPickupPistol},
                        Case{"pickup", "grenade", false, false, false, kPickupGrenade},
                        Case{"pickup", "Coin", false, false, false, kPickupNone}}) {
    // A new object for each case keeps flags of the previous one from leaking in. It never joins a
    // level, so the properties must be readable without a body.
    LevelObject object;
    object.setProperties(dictionary({{c.key, c.value}, {"x", "10"}, {"y", "20"}, {"width", "30"}, {"height", "40"}}));
    EXPECT_EQ(object.getIsTrigger(), c.trigger) << c.key << "=" << c.value;
    EXPECT_EQ(object.getIsDeath(), c.death) << c.key << "=" << c.value;
    EXPECT_EQ(object.getIsDestructible(), c.destructible) << c.key << "=" << c.value;
    EXPECT_EQ(object.getPickupType(), c.pickup) << c.key << "=" << c.value;
    // The rectangle's corner plus half its size: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40. The y is
    // taken as given, not turned over against a map height.
    EXPECT_EQ(object.getPosition(), rp::Point(25, 40)) << "centred on its rectangle";
    EXPECT_EQ(object.getMapProperties() != nullptr, c.trigger) << "only triggers keep their dictionary";
  }
}

TEST_F(LevelObjectTest, AMissingProfileIsLookedForAgainWithTheSportsName) {
  auto* probe = add(new NamedProbe());
  ASSERT_NE(probe->getProfile(), nullptr);
  // Compares pointers, so both lookups have to return the same profile instance, not equal copies.
  EXPECT_EQ(probe->getProfile(), KITProfile::profileWithName("ProbeRun"));
  EXPECT_EQ(probe->getScaleX(), 2) << "the profile's \"scale\"";

  auto* unnamed = add(new NamedProbe(""));
  EXPECT_EQ(unnamed->getProfile(), nullptr) << "an empty name is not retried, although \"Run\" exists";
  EXPECT_EQ(unnamed->getScaleX(), 1);
}

// The second request does not cancel the first: the body is still enabled when setActive(true)
// comes, and the update then disables it all the same. Callers cannot undo a request before that
// update.
TEST_F(LevelObjectTest, APendingActiveToggleIsNeverWithdrawn) {
  LevelObject* object = boxAt({300, 300});
  object->setActive(false);
  object->setActive(true);
  EXPECT_TRUE(object->getBody()->IsEnabled()) << "nothing changes before the update";
  object->update(1.0f / 60);
  EXPECT_FALSE(object->getBody()->IsEnabled());
  object->setActive(false);
  EXPECT_FALSE(object->getPendingActiveToggle()) << "already inactive";
}

TEST_F(LevelObjectTest, GhostsCollideOnlyWithGhostsAndTiles) {
  LevelObject* first = boxAt({300, 300});
  LevelObject* second = boxAt({300, 300});
  LevelObject* ordinary = boxAt({300, 300});
  first->setIsSolid(false);
  second->setIsSolid(false);
  EXPECT_FALSE(first->isSolid());
  // Box2D's stock filter looks only at the category, mask and group of two fixtures, so it can be
  // asked directly, without a step or any regard to where the boxes are.
  b2ContactFilter filter;
  const auto collide = [&filter](LevelObject* a, LevelObject* b) {
    return filter.ShouldCollide(a->getBody()->GetFixtureList(), b->getBody()->GetFixtureList());
  };
  EXPECT_TRUE(collide(first, second));
  EXPECT_FALSE(collide(first, ordinary));
  b2Fixture* tile = level_->getTileBodies().front()->GetFixtureList();
  EXPECT_TRUE(filter.ShouldCollide(first->getBody()->GetFixtureList(), tile));
  // Turning solid again has to restore the filter too, not just the sensor or solidity state, or
  // the object would go on passing through ordinary ones.
  first->setIsSolid(true);
  EXPECT_TRUE(first->isSolid());
  EXPECT_TRUE(collide(first, ordinary));
}

TEST_F(LevelObjectTest, SolidityFollowsTheNewestFixtureOnly) {
  LevelObject* object = boxAt({300, 300});
  EXPECT_TRUE(object->isSolid());
  b2CircleShape circle;
  circle.m_radius = 0.2f;
  // Box2D puts a new fixture at the head of the body's list. The circle therefore hides the box
  // from isSolid(), although the box itself is still solid.
  object->createFixture(&circle)->SetSensor(true);
  EXPECT_FALSE(object->isSolid());
  LevelObject bodiless;
  EXPECT_FALSE(bodiless.isSolid());
}

TEST_F(LevelObjectTest, AnglesAreClockwiseDegreesAndCanBeNormalised) {
  LevelObject* object = boxAt({300, 300});
  // Box2D angles run counter-clockwise in radians, node angles clockwise in degrees. 3π/2 is 270
  // counter-clockwise, so -270 clockwise, and normalising adds a full turn to give 90.
  object->getBody()->SetTransform(object->getBody()->GetPosition(), 3 * std::numbers::pi_v<float> / 2);
  EXPECT_NEAR(object->getAngle(true), 90, 1e-3);
  EXPECT_NEAR(object->getAngle(false), -270, 1e-3);
  object->setAngle(45);
  EXPECT_NEAR(object->getBody()->GetAngle(), -std::numbers::pi_v<float> / 4, 1e-6);
  // setAngle turned the body; this call carries the body's angle and place over to the node, in
  // degrees and points.
  object->updateBody();
  EXPECT_NEAR(object->getRotation(), 45, 1e-3);
  EXPECT_NEAR(object->getPositionX(), 300, 1e-3);
}

TEST_F(LevelObjectTest, FixtureBuildersSetTheRadiusAndTheDefaults) {
  // The empty name finds no profile, so the scale stays 1 and the sizes below are plain metres
  // times 32.
  auto* object = add(new NamedProbe(""));
  b2Fixture* circle = object->addCircularFixtureToBody(0.5f);
  EXPECT_FLOAT_EQ(object->getRadius(), 16);
  EXPECT_FLOAT_EQ(circle->GetFriction(), LevelObject::kLevelObjectFriction);
  EXPECT_FLOAT_EQ(circle->GetRestitution(), 0.1f);
  EXPECT_EQ(circle->GetFilterData().categoryBits, kCategoryObject);
  EXPECT_FLOAT_EQ(object->getBody()->GetMass(), 1.0f) << "every fixture leaves the mass at 1";
  b2Fixture* ellipse = object->addEllipseFixtureToBody(1.0f, 0.5f);
  // The mean of the two half-axes, (1.0 + 0.5) / 2 = 0.75 metres, times 32. It replaces the
  // circle's 16.
  EXPECT_FLOAT_EQ(object->getRadius(), 24);
  const auto* polygon = static_cast<const b2PolygonShape*>(ellipse->GetShape());
  // Box2D allows 8 corners by default, so 16 need a build with a larger b2_maxPolygonVertices.
  ASSERT_EQ(polygon->m_count, 16);
  // The probes lie either side of the outline: 0.95 is within the long half-axis of 1, while 0.55
  // is beyond the short one of 0.5.
  EXPECT_TRUE(ellipse->TestPoint(object->getBody()->GetWorldPoint(b2Vec2(0.95f, 0))));
  EXPECT_FALSE(ellipse->TestPoint(object->getBody()->GetWorldPoint(b2Vec2(0, 0.55f))));
  // The bounds are in metres. The circle, one metre across, fits inside the ellipse and adds
  // nothing to its 2 by 1.
  object->setCollisionBounds();
  EXPECT_NEAR(object->getCollisionWidth(), 2.0f, 0.02f);
  EXPECT_NEAR(object->getCollisionHeight(), 1.0f, 0.02f);
  object->destroyFixtureByTag(kFixtureTagAttack);
  EXPECT_NE(object->getBody()->GetFixtureList(), nullptr) << "no fixture carries that tag";
}

// With no fixture to enclose, the bounds stay inverted and both sizes come out negative, not zero.
// Code that reads them must allow for that.
TEST_F(LevelObjectTest, CollisionBoundsOfABodyWithoutFixturesStayEmpty) {
  auto* object = add(new NamedProbe(""));
  object->setCollisionBounds();
  EXPECT_LT(object->getCollisionWidth(), 0);
  EXPECT_LT(object->getCollisionHeight(), 0);
}

TEST_F(LevelObjectTest, ARayCastPassesTheCastersOwnFixtures) {
  LevelObject* caster = boxAt({300, 300});
  const b2Vec2 inside(300.0f / 32, 300.0f / 32);
  // This cast comes before the second box exists: its 3 metres reach x = 396 points, which would
  // already touch that box's near side at 364.
  EXPECT_FALSE(caster->RayCast(inside, inside + b2Vec2(3, 0))) << "only the caster is in the way";
  boxAt({380, 300});
  b2Vec2 hit;
  ASSERT_TRUE(caster->RayCast(inside, inside + b2Vec2(5, 0), &hit));
  EXPECT_NEAR(hit.x, 380.0f / 32 - 0.5f, 1e-4) << "the near side of the other box";
}

TEST_F(LevelObjectTest, TriggersHandTheirContactsToOtherObjectsOnly) {
  auto* trigger = add(new LevelObject(), dictionary({{"trigger", "true"}, {"width", "32"}, {"height", "32"}}));
  auto* other = add(new ProbeObject());
  // Called by hand with a null contact, so neither side may rely on one here. The trigger passes
  // itself on to the other object, which records it.
  trigger->beginContact(other, nullptr);
  EXPECT_EQ(other->contactsFrom, std::vector<LevelObject*>{trigger});

  auto* secondTrigger = add(new ProbeObject(), dictionary({{"trigger", "true"}}));
  trigger->beginContact(secondTrigger, nullptr);
  EXPECT_TRUE(secondTrigger->contactsFrom.empty()) << "a trigger touching a trigger does nothing";
  EXPECT_FALSE(other->attackedBy(trigger)) << "only \"message\" triggers answer an attack";
}

TEST_F(LevelObjectTest, ALoopingSoundReplacesTheLastOne) {
  auto* probe = add(new NamedProbe());
  const int engine = probe->playSound("engine", true);
  ASSERT_GE(engine, 0);
  const int horn = probe->playSound("horn", true);
  // One loop is tracked per object, so starting "horn" must stop "engine" or its id would be lost
  // and it would play on.
  EXPECT_EQ(audio().stoppedEffects(), std::vector<unsigned>{static_cast<unsigned>(engine)});
  probe->playSound("score", false);
  EXPECT_EQ(probe->getSoundId(), horn) << "one-shot sounds are not tracked";
  EXPECT_LT(probe->playSound("missing", true), 0);
  EXPECT_EQ(probe->getSoundId(), -1) << "the old loop stopped, and nothing replaced it";
  probe->onScore();
  EXPECT_EQ(audio().playedEffects().back().file, "sounds/score.wav");
}

TEST_F(LevelObjectTest, UpsizedDeathAreasMoveTheirTileInsteadOfAddingABox) {
  LevelLayer::kDoUpsize = true;
  const auto area = [](const char* column) {
    return dictionary({{"death", "true"}, {"upsize", "true"}, {"tileX", column}, {"tileY", "2"}, {"x", "0"},
                       {"y", "0"}, {"width", "32"}, {"height", "32"}});
  };
  LevelObject* first = level_->createObject("", area("0"));
  ASSERT_EQ(first, level_->getDeathObject()) << "the first area makes the object";
  int boxes = 0;
  for (b2Fixture* f = level_->getDeathObject()->getBody()->GetFixtureList(); f; f = f->GetNext()) ++boxes;
  EXPECT_EQ(boxes, 1) << "even with \"upsize\"";

  // Read before the next area is made, since that call overwrites the rows above.
  const std::uint32_t below = gidAt("solid", 1, 2);
  // An upsized area after the first yields no object and no box; its whole effect is on the tiles
  // of its column, where rows 1 and 0 end up with the tile of row 2.
  EXPECT_EQ(level_->createObject("", area("1")), nullptr);
  boxes = 0;
  for (b2Fixture* f = level_->getDeathObject()->getBody()->GetFixtureList(); f; f = f->GetNext()) ++boxes;
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(gidAt("solid", 1, 1), below) << "the column moved up a row";
  EXPECT_EQ(gidAt("solid", 1, 0), below);
}

}  // namespace
