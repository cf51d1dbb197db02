/*
 * Gives the runner a floating body and replaces its controls with taps that push straight up. The
 * body starts without gravity, and handleTouch switches gravity on once, at the tap that also
 * announces the level's start. Speed limits come from Player, bypassing Runner.
 */
#include "Game/Flier.h"

#include <cstdint>

#include "Game/CollisionCategories.h"
#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "kit/KITProfile.h"

namespace {

// Body height at node scale 1, metres.
constexpr float kHeight = 1.7f;
constexpr float kSensorShare = 0.95f;
constexpr float kSideReach = 0.01f;
// The first tap also pushes down for one step, which partly cancels its flap.
constexpr float kFirstTapDownShare = -10.0f;
constexpr float kFlapShare = 100.0f;

}  // namespace

const char* Flier::className() const { return "Flier"; }

void Flier::addFixturesToBody() {
  const float height = kHeight * getScale();
  const float h = 0.5f * height;
  float w = h;
  if (getProfileFlag("accurateCollision")) {
    float ratio = kAccurateSizeRatio;
    // A missing "sizeRatio" leaves the default in place. At scale 1, h is 0.85, so the default
    // half width is 0.85 × 3 = 2.55.
    if (profile) profile->getAttribute("sizeRatio", &ratio);
    w *= ratio;
  }
  const float t = height / 10;
  addSensorFixture(kSensorShare * w, t, b2Vec2(0, t - h), kFixtureTagFoot);
  addSensorFixture(t, kSensorShare * h, b2Vec2(w - t + kSideReach, 0), kFixtureTagRight);
  // A ratio of exactly 1 leaves w equal to h and yields the circle.
  stateFixtures[0] = w != h ? addEllipseFixtureToBody(w, h) : addCircularFixtureToBody(h);
  setRestitution(0);
  body->SetGravityScale(0);
  setCollisionBounds();
}

void Flier::updateAudio() {}

void Flier::updateVelocity() { Player::updateVelocity(); }

bool Flier::handleTouch(float dt, rp::Point) {
  if (preTouch) {
    // Cleared first, so the start event and the change of gravity happen once.
    preTouch = false;
    level->getEvents().add(LevelEvents::Kind::kStart);
    body->SetGravityScale(1);
    body->ApplyForceToCenter(b2Vec2(0, kFirstTapDownShare * flyPower), true);
  }
  if (isAlive()) doFly(dt);
  return true;
}

void Flier::applyForce(float, float, float) { body->ApplyForceToCenter(b2Vec2(0, kFlapShare * flyPower), true); }
