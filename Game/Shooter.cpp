/*
 * Steers the player by tilt and turns swipes, taps and long presses into jumps, shots and jetpack
 * thrust. didAccelerate only records the tilt and its share of full speed; updateVelocity later
 * turns them into movement and picks the run or stand animation. When the HUD uses buttons,
 * updateTouch feeds didAccelerate a made-up tilt, so both ways of steering share one path.
 */
#include "Game/Shooter.h"

#include <cmath>

#include "Game/GameEngine.h"
#include "Game/HudLayer.h"
#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "Game/Projectile.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

Shooter::Shooter() { preTouch = false; }

const char* Shooter::className() const { return "Shooter"; }

void Shooter::setProperties(rp::Dictionary* properties) {
  Runner::setProperties(properties);
  Projectile::init(level);
}

void Shooter::addFixturesToBody() {
  Runner::addFixturesToBody();
  // Every state is pointed at set 1 and the fixtures just built move there from slot 0. This comes
  // before customizeFixtures, so a state without its own shape keeps the Runner's box.
  for (int& set : stateCollision) set = 1;
  stateFixtures[1] = stateFixtures[0];
  stateFixtures[0] = nullptr;
  customizeFixtures();
  setRadius(getCollisionWidth() * 0.5f * GameEngine::getPixelsPerMeter());
}

void Shooter::didAccelerate(float x) {
  tiltX = 0;
  if (preTouch || !isAlive() || level->getIsComplete() || std::fabs(x) < kTiltDeadZone) return;
  const bool facingLeft = x < 0;
  if (sprite && sprite->isFlipX() != facingLeft) {
    sprite->setFlipX(facingLeft);
    // An off-centre sprite stays on its side of the body.
    spriteOffset.x = -spriteOffset.x;
    sprite->setPosition(-sprite->getPositionX(), sprite->getPositionY());
  }
  const float magnitude = std::fabs(x);
  // Ramps from 0 to 1: a tilt of 0.15 gives (0.15 - 0.1) / 0.1 = 0.5, and 0.2 or more gives full
  // speed.
  tiltFactor = magnitude < 2 * kTiltDeadZone ? (magnitude - kTiltDeadZone) / kTiltDeadZone : 1.0f;
  tiltX = x;
}

void Shooter::updateVelocity() {
  b2Vec2 velocity = body->GetLinearVelocity();
  if (!isAlive() || level->getIsComplete()) {
    velocity.x = 0;
    body->SetLinearVelocity(velocity);
    return;
  }
  if (tiltX == 0) {
    velocity.x = std::fabs(velocity.x) < kStopSpeed ? 0 : velocity.x * kCoastFactor;
  } else {
    if ((tiltX < 0) != (runSpeed < 0)) runSpeed = -runSpeed;
    const bool wallAhead = (leftContacts > 0 && runSpeed < 0) || (rightContacts > 0 && runSpeed > 0);
    // In the air, steering into a touched wall gives no sideways speed, so the player is not
    // pressed against it.
    if (contactSide && !contactBelow && wallAhead) tiltFactor = 0;
    velocity.x = runSpeed * tiltFactor;
  }
  body->SetLinearVelocity(velocity);
  const float speed = body->GetLinearVelocity().x;
  if (speed != 0 && isStanding) {
    doAnimation(kPlayerStateRun);
  } else if (speed == 0 && isAnimating(kPlayerStateRun)) {
    standStill(false);
  }
}

void Shooter::updateFeather(float) {}

void Shooter::updateTouch(float dt) {
  if (!isAlive()) return;
  b2Vec2 swipe;
  const bool wasJetpacking = isJetpacking;
  isJetpacking = false;
  if (level->takeSwipe(swipe)) {
    // A swipe has no useful height of its own, so it counts as a touch at the top of the window,
    // for the highest jump.
    if (swipe.y > 0) handleTouch(dt, rp::Point(0, rp::Director::shared()->getWinSize().height));
  } else if (level->takeTap()) {
    fire(kProjectileDefault);
  } else if (featherTimer > 0 && level->getIsPressed()) {
    isJetpacking = true;
    if (!wasJetpacking) level->getEvents().add(LevelEvents::Kind::kFly, "jetpack");
    // Calls the Player version by name because this class's own updateFeather is empty and would
    // leave the feather unspent.
    Player::updateFeather(dt);
    applyForce(0, boostPower, dt);
    b2Vec2 velocity = body->GetLinearVelocity();
    if (velocity.y > maxVelocityY) {
      velocity.y = maxVelocityY;
      body->SetLinearVelocity(velocity);
    }
    if (!isAnimating(kPlayerStateFly)) doAnimation(kPlayerStateFly);
  }
  HudLayer* hud = HudLayer::Instance(false);
  if (!hud) return;
  hud->updateProgress(featherTimer / boostTime);
  if (!hud->useButtons()) return;
  // The buttons replace the tilt, which the game layer leaves off while they exist.
  float steer = 0;
  if (hud->checkButton(leftButton)) {
    steer = -kButtonTilt;
  } else if (hud->checkButton(rightButton)) {
    steer = kButtonTilt;
  }
  // Also called with 0 when no button is held: that falls in the dead zone and clears tiltX, so
  // the walk coasts to a stop.
  didAccelerate(steer);
}

bool Shooter::canFly() { return !hasFlown; }
