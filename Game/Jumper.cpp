/*
 * Turns a tap into one upward push whose strength depends on how high in the window the tap
 * landed. A level that is present is told of the jump before the animation and sound start.
 */
#include "Game/Jumper.h"

#include "Game/Level.h"
#include "engine/scene/Director.h"

namespace {

constexpr float kWindowThird = 0.33f;
constexpr float kLowJump = 7.5f;
constexpr float kMiddleJump = 11.25f;
constexpr float kHighJump = 15.0f;

}  // namespace

const char* Jumper::className() const { return "Jumper"; }

const char* Jumper::getProfileName() {
  const char* name = Runner::getProfileName();
  // Identity, not text: an app-profile entry that happens to read "Jumper" is used as it is.
  return name == className() ? "Runner" : name;
}

void Jumper::addFixturesToBody() {
  Runner::addFixturesToBody();
  setRestitution(kBounce);
}

bool Jumper::canFly() { return false; }

void Jumper::doJump(float dt, float amount) {
  const float third = rp::Director::shared()->getWinSize().height * kWindowThird;
  // In a window 600 high a third is about 198, so 300 gives 11.25.
  const float impulse = amount > 2 * third ? kHighJump : (amount > third ? kMiddleJump : kLowJump);
  applyForce(0, impulse, dt);
  if (level) level->getEvents().add(LevelEvents::Kind::kJump);
  doAnimation(kPlayerStateJump);
  playSound("jump", false);
}
