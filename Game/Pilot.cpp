/*
 * Flies the player's craft by stick: updateTouch turns input into forces, torques and shots, and
 * updateVelocity keeps speed and pitch within limits. Both work on a body whose damping, rotation
 * and mass are set up beforehand.
 */
#include "Game/Pilot.h"

#include <algorithm>
#include <cmath>

#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "Game/LevelLayer.h"
#include "Game/Projectile.h"

namespace {

// The pitch within which the joystick's x pitches the nose, and how hard.
constexpr float kSteerTorqueShare = -0.1f;
// Compared with the size of stick.x, so smaller sideways deflections give no torque.
constexpr float kSteerThreshold = 10.0f;
// Torque that brings the nose back to level, and the angle taken as level, degrees.
constexpr float kLevelTorque = 2.0f;
constexpr float kLevelAngle = 1.0f;

}  // namespace

Pilot::Pilot() {
  stopOnComplete = false;
  maxRunSpeed = kMaxRunSpeed;
}

void Pilot::setProperties(rp::Dictionary* properties) {
  Flier::setProperties(properties);
  Projectile::init(level);
}

rp::Point Pilot::calcFireOffset(rp::Point) { return rp::Point(kFireOffsetX, 0); }

void Pilot::addBodyToWorld(b2World* world) {
  Flier::addBodyToWorld(world);
  body->SetAngularDamping(kDamping);
  body->SetLinearDamping(kDamping);
  if (getProfileFlag("doPitch")) body->SetFixedRotation(false);
}

void Pilot::addFixturesToBody() {
  Flier::addFixturesToBody();
  setFriction(0);
  // Recomputes mass and inertia from the shapes, since createFixture leaves the inertia at 0 and
  // torque would have no effect. It must follow the base call.
  body->ResetMassData();
}

void Pilot::updateVelocity() {
  b2Vec2 velocity = body->GetLinearVelocity();
  if (!isAlive() && fallWhenDead) {
    // Up is positive, so a wreck that rises or sinks too slowly is set to the sinking speed, while
    // a faster fall is kept.
    if (velocity.y > kWreckSinkSpeed) {
      velocity.y = kWreckSinkSpeed;
      body->SetLinearVelocity(velocity);
    }
    return;
  }
  // The upper limit is applied last and wins if runSpeed exceeds it: 12 against a limit of 10
  // gives 10.
  velocity.x = std::min(std::max(velocity.x, runSpeed), maxRunSpeed);
  velocity.y = std::clamp(velocity.y, minVelocityY, maxVelocityY);
  body->SetLinearVelocity(velocity);
  const float angle = getAngle(true);
  const float pitch = std::clamp(angle, -kMaxPitch, kMaxPitch);
  if (pitch != angle) {
    setAngle(pitch);
    // Without this the remaining spin would push the nose past the limit again in the next step.
    body->SetAngularVelocity(0);
  }
}

void Pilot::updateTouch(float) {
  if (!isAlive()) return;
  LevelLayer* layer = LevelLayer::Instance();
  rp::Point stick;
  if (preTouch) {
    rp::Point touch;
    if (level->takeTouchPosition(touch) || layer->getTouch(stick)) {
      preTouch = false;
      level->getEvents().add(LevelEvents::Kind::kStart);
      doAnimation(kPlayerStateFly);
      playSound("fly", true);
    }
    // The touch that starts the flight neither fires nor steers in the same call.
    return;
  }
  if (level->takeTap()) fire(fallWhenDead ? kProjectileGrenade : kProjectileDefault);
  const float angle = getAngle(true);
  const float spin = body->GetAngularVelocity();
  if (layer->getTouch(stick)) {
    b2Vec2 velocity = body->GetLinearVelocity();
    // A stick against the current climb or fall stops it at once. This comes before the dead zone,
    // so even a slight deflection does it.
    if ((stick.y > 0 && velocity.y < 0) || (stick.y < 0 && velocity.y > 0)) {
      velocity.y = 0;
      body->SetLinearVelocity(velocity);
    }
    if (std::fabs(stick.y) <= kDeadZone) stick.y = 0;
    if (stick.x != 0 || stick.y != 0) body->ApplyForceToCenter(b2Vec2(stick.x, stick.y * flyPower), true);
    if (std::fabs(spin) < kMaxSpin) {
      if (std::fabs(stick.x) > kSteerThreshold && angle >= -kMaxPitch && angle <= kMaxPitch) {
        // A stick.x of 50 gives a torque of -5, which is clockwise.
        body->ApplyTorque(kSteerTorqueShare * stick.x, true);
      }
    } else {
      body->SetAngularVelocity(std::copysign(kMaxSpin, spin));
    }
    return;
  }
  if (std::fabs(angle) < kLevelAngle) {
    setAngle(0);
    body->SetAngularVelocity(0);
  } else {
    // getAngle counts clockwise and torque counterclockwise, so equal signs work against the tilt:
    // at 5 degrees a torque of 2 turns the nose back.
    body->ApplyTorque(angle > kLevelAngle ? kLevelTorque : -kLevelTorque, true);
  }
}
