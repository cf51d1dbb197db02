/*
 * Rides a single wheel over sloping ground. A frame with a finger down goes through updateTouch to
 * handleTouch, which dives when Player has no use for the touch. The foot sensor built in
 * addFixturesToBody is what groundSlope looks for among the body's contacts, and updateRotation
 * turns the mean it finds into the sprite's lean.
 */
#include "Game/Cycler.h"

#include <cstdint>

#include "Game/CollisionCategories.h"
#include "Game/Level.h"
#include "engine/sprites/Sprite.h"

namespace {

// Wheel height at node scale 1, metres.
constexpr float kHeight = 1.7f;
constexpr float kFriction = 0.2f;
// Terrain fixtures carry their slope in hundredths of a degree.
constexpr float kSlopeUnitsPerDegree = 100.0f;

}  // namespace

Cycler::Cycler() { minVelocityY = kMinVelocityY; }

const char* Cycler::className() const { return "Cycler"; }

void Cycler::addFixturesToBody() {
  const float h = kHeight * getScale();
  addSensorFixture(0.45f * h, 0.1f * h, b2Vec2(0, -0.9f * h), kFixtureTagFoot);
  addSensorFixture(0.1f * h, 1.25f * h, b2Vec2(0.4f * h + 0.01f, 0.45f * h), kFixtureTagRight);
  // The wheel hangs below the body's origin: at scale 1 its radius is 0.85 and its bottom lies at
  // -1.7.
  const b2Vec2 wheelCentre(0, -0.5f * h);
  stateFixtures[0] = addCircularFixtureToBody(0.5f * h, &wheelCentre);
  setRestitution(0);
  setFriction(kFriction);
  setCollisionBounds();
}

void Cycler::updateFall() {
  // Replaces the run animation only, and the delay keeps small bumps from making it flicker.
  if (isAnimating(kPlayerStateRun) && !contactBelow && airTime > kAirborneTime) doAnimation(kPlayerStateFly);
}

bool Cycler::groundSlope(float& degrees) const {
  if (!body) return false;
  float sum = 0;
  int count = 0;
  for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    // Box2D lists a contact as soon as the bounding boxes overlap, before the shapes touch.
    if (!contact->IsTouching()) continue;
    b2Fixture* mine = contact->GetFixtureA();
    b2Fixture* ground = contact->GetFixtureB();
    if (mine->GetBody() != body) std::swap(mine, ground);
    if (mine->GetUserData().pointer != kFixtureTagFoot) continue;
    // Tiles and terrain are the bodies without an object; their fixtures hold a slope (0 for tiles).
    if (ground->GetBody()->GetUserData().pointer != 0 || ground->IsSensor()) continue;
    // The signed cast brings back negative slopes: -1500 is -15 degrees, and averaged with a flat
    // tile it gives -7.5.
    sum += static_cast<float>(static_cast<std::intptr_t>(ground->GetUserData().pointer)) / kSlopeUnitsPerDegree;
    ++count;
  }
  if (count == 0) return false;
  degrees = sum / static_cast<float>(count);
  return true;
}

void Cycler::updateRotation() {
  float slope = 0;
  if (!sprite || !contactBelow || !groundSlope(slope)) return;
  sprite->setRotation(spriteRotation + slope);
}

void Cycler::updateTouch(float dt) {
  if (level->getIsTouched()) handleTouch(dt, rp::Point());
}

bool Cycler::handleTouch(float dt, rp::Point point) {
  if (!Player::handleTouch(dt, point)) doDive(dt);
  return true;
}
