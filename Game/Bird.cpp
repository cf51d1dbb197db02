/*
 * Turns the inherited mood timer into a swoop. moodSleep takes the body out of the simulation;
 * moodAttack brings it back, fixes the height limits once through updateLimits, then pushes the
 * bird down and up with impulses in the frames that follow. AI::update counts the timer down
 * between calls, and moodAttack also sets it by hand to end a phase early.
 */
#include "Game/Bird.h"

#include <cmath>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/Player.h"
#include "engine/sprites/Sprite.h"

namespace {

constexpr float kDive = 2;
constexpr float kClimb = 1;
constexpr int kFlyTag = 1;

}  // namespace

Bird::Bird() = default;

Bird::~Bird() = default;

const char* Bird::className() const { return "Bird"; }

void Bird::moodSleep(float dt) {
  // Must run before AI::moodSleep, which sets the timer and so hides the first frame.
  if (moodTimer == noTimer && !getLevel()->getIsComplete() && getBody()) getBody()->SetEnabled(false);
  AI::moodSleep(dt);
}

void Bird::updateLimits() {
  const Player* player = getLevel()->getPlayer();
  if (!player) return;
  const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
  const float playerY = player->getPositionY();
  const float playerHeight = player->getCollisionHeight() * pixelsPerMeter;
  const float r = getRadius();
  highLimit = playerY + playerHeight - r;
  lowLimit = playerY - 0.25f * playerHeight + r;
  const float span = highLimit - lowLimit;
  const float reach = 2 * r / pixelsPerMeter;
  const b2Vec2 position = getBody()->GetPosition();
  b2Vec2 hit;
  float floor = 0;
  if (RayCast(position, position - b2Vec2(0, reach), &hit)) {
    floor = hit.y * pixelsPerMeter + r;
    if (floor > lowLimit) {
      lowLimit = floor;
      highLimit = lowLimit + span;
    }
  }
  if (RayCast(position, position + b2Vec2(0, reach), &hit)) {
    const float ceiling = hit.y * pixelsPerMeter - r;
    if (ceiling < highLimit) {
      highLimit = ceiling;
      // A low limit raised by the floor stays put, so the ceiling narrows the span. With limits
      // 204 and 244, a floor of 230 shifts them to 230 and 270, and a ceiling of 240 then leaves
      // 230 to 240.
      if (lowLimit != floor) lowLimit = highLimit - span;
    }
  }
}

void Bird::moodAttack(float dt) {
  b2Body* own = getBody();
  if (moodTimer == noTimer) {
    own->SetEnabled(true);
    updateLimits();
    moodTimer = contactAbove || getPositionY() < lowLimit ? kClimb : kDive;
    if (!isAnimating(kFlyTag)) {
      getSprite()->stopAllActions();
      animate("fly", kFlyTag, true, -1);
    }
    playSound("fly", false);
    const Player* player = getLevel()->getPlayer();
    const bool towardRight = player && player->getPositionX() > getPositionX();
    flySpeedX = towardRight ? std::fabs(flySpeedX) : -std::fabs(flySpeedX);
    getSprite()->setFlipX(flySpeedX < 0);
    return;
  }
  if (moodTimer <= 0) {
    setMood(kMoodSleep);
  } else if (moodTimer <= kClimb) {
    if (contactAbove || (!contactBelow && getPositionY() > highLimit)) {
      // Zero counts as finished in the next frame, and dropping the vertical speed stops the rise
      // at the limit.
      moodTimer = 0;
      own->SetLinearVelocity(b2Vec2(own->GetLinearVelocity().x, 0));
    } else {
      applyImpulse(rp::Point(flySpeedX * 0.5f * dt, flySpeedY * dt));
    }
  } else if (contactBelow || getPositionY() < lowLimit) {
    // Cuts the dive short; without the fall speed, the climb's impulses lift the bird at once.
    moodTimer = kClimb;
    own->SetLinearVelocity(b2Vec2(own->GetLinearVelocity().x, 0));
  } else {
    applyImpulse(rp::Point(flySpeedX * dt, -flySpeedY * dt));
  }
}
