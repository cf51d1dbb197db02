/*
 * Keeps the player running by rewriting its horizontal velocity, and turns touches into jumps or
 * fly strokes. Contact state steers this: contactSide stops the run and contactBelow gates the
 * footsteps. A touch is offered to the Player first, and only one it declines can become a jump or
 * a stroke.
 */
#include "Game/Runner.h"

#include "Game/CollisionCategories.h"
#include "Game/Level.h"
#include "kit/KITApp.h"

namespace {

constexpr float kHalfHeight = 1.7f;
constexpr float kSensorHalfThickness = 0.15f;
constexpr float kSensorShare = 0.99f;
// The side sensors stick out this far beyond the body, so a wall is felt before it is touched.
constexpr float kSideReach = 0.01f;

}  // namespace

const char* Runner::className() const { return "Runner"; }

void Runner::addFixturesToBody() {
  const float scale = getScale();
  const float w = kPlayerWidth * 0.5f * scale;
  const float h = kHalfHeight * scale;
  float footHalfWidth = w;
  float headHalfWidth = w;
  float sideHalfHeight = h;
  addDefaultCollision(w, h, footHalfWidth, headHalfWidth, sideHalfHeight);
  const float bodyRadius = getRadius();
  const float t = kSensorHalfThickness;
  const float side = w - t + kSideReach;
  // At scale 1 the centre is 0.15 - 1.7 = -1.55, which puts the sensor's lower edge on the body's
  // bottom at -1.7. The 0.99 share keeps its ends just inside the corners.
  addSensorFixture(footHalfWidth * kSensorShare, t, b2Vec2(0, t - h), kFixtureTagFoot);
  addSensorFixture(headHalfWidth * kSensorShare, t, b2Vec2(0, h - t), kFixtureTagHead);
  addSensorFixture(t, sideHalfHeight * kSensorShare, b2Vec2(side, h - sideHalfHeight), kFixtureTagRight);
  addSensorFixture(t, sideHalfHeight * kSensorShare, b2Vec2(-side, h - sideHalfHeight), kFixtureTagLeft);
  setCollisionBounds();
  // Puts back the radius read after the body box was added, so no change made by the sensor or
  // bounds calls lasts.
  setRadius(bodyRadius);
}

void Runner::updateAudio() {
  if (!isAnimating(kPlayerStateRun) || !contactBelow) return;
  const double now = KITApp::getCurrentTimeInSeconds();
  if (now - lastStepTime <= kStepInterval) return;
  leftFootNext = !leftFootNext;
  lastStepTime = now;
  playSound(leftFootNext ? "footL" : "footR", false);
}

void Runner::updateVelocity() {
  const bool running = isAlive() && !level->getIsComplete() && !contactSide;
  // The vertical speed is passed through unchanged; a 0 here would cancel falls and jumps.
  body->SetLinearVelocity(b2Vec2(running ? runSpeed : 0, body->GetLinearVelocity().y));
}

void Runner::updateTouch(float dt) {
  rp::Point touch;
  if (level->takeTouchPosition(touch)) handleTouch(dt, touch);
}

bool Runner::handleTouch(float dt, rp::Point point) {
  if (Player::handleTouch(dt, point)) return true;
  if (canJump()) {
    doJump(dt, point.y);
  } else if (canFly()) {
    doFly(dt);
  }
  return true;
}
