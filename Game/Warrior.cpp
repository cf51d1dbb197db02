/*
 * Turns HUD buttons and pickups into attacks, shots, grenades and boosts on top of what Runner
 * does. Pickups add to ammoCount and enable a button; updateTouch reads the buttons once per call,
 * and spending the last round disables the button again. A melee attack is a sensor fixture whose
 * collision mask is opened by setAttack and closed when updateAttack runs the timer down. The
 * fixture exists only after addFixturesToBody, and the HUD may be absent, so both are checked
 * before use.
 */
#include "Game/Warrior.h"

#include <cstdint>
#include <string>

#include "Game/CollisionCategories.h"
#include "Game/GameEngine.h"
#include "Game/HudLayer.h"
#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "Game/LevelLayer.h"
#include "Game/Projectile.h"
#include "engine/base/String.h"
#include "engine/scene/Director.h"
#include "kit/KITProfile.h"

namespace {

constexpr float kAttackReach = 1.25f;
constexpr float kAttackAhead = 0.75f;
constexpr float kAttackRise = 0.25f;
// The grenade is thrown forward and upward.
const b2Vec2 kGrenadeThrow(1, 0.5f);
// The Racer's front slants up from a point this far above the right corner.
constexpr float kFrontRise = 0.1f;
// Wheel sensors are strips this wide (metres, along both axes) outside the cut-off corners.
constexpr float kWheelStrip = 0.21f;

// The button's title shows the rounds left when there are at least two.
void setAmmoCount(HudLayer* hud, int count, int button) {
  if (!hud) return;
  // The temporary string lives until the call returns. A single round shows an empty title, so
  // only the enabled button tells that it is left.
  hud->setButtonTitle(button, count >= 2 ? ("x" + std::to_string(count)).c_str() : "");
}

void makeSensor(b2Fixture* fixture, int tag) {
  fixture->SetSensor(true);
  fixture->GetUserData().pointer = static_cast<std::uintptr_t>(tag);
}

}  // namespace

Warrior::Warrior() {
  maxRunSpeed = runSpeed;
  if (HudLayer* hud = getHud()) {
    for (const int slot : {kAttackSlot, kPistolSlot, kGrenadeSlot}) hud->enableButton(slot, false);
  }
}

HudLayer* Warrior::getHud() {
  const LevelLayer* layer = LevelLayer::instance.load();
  return layer ? layer->getHud() : nullptr;
}

const char* Warrior::className() const { return "Warrior"; }

void Warrior::setProperties(rp::Dictionary* properties) {
  Runner::setProperties(properties);
  // Projectile setup comes before the profile check, so it also happens for a player without a
  // profile.
  Projectile::init(getLevel());
  if (!profile) return;
  // Counts of a property list arrive as text; anything else counts as absent.
  auto read = [this](const char* key, int& target) {
    if (const auto* value = dynamic_cast<rp::String*>(profile->defaultAttributeForKey(key))) {
      target = value->intValue();
    }
  };
  // A missing key leaves the default from the header in place.
  read("pistolCount", ammoPerPickup[kProjectileDefault]);
  read("grenadeCount", ammoPerPickup[kProjectileGrenade]);
}

void Warrior::addFixturesToBody() {
  Runner::addFixturesToBody();
  const float q = getCollisionWidth() * 0.5f;
  const b2Vec2 centre(kAttackAhead * q, kAttackRise * q);
  // The body's radius is saved and put back around the next call, so the attack circle's radius
  // cannot replace it.
  const float bodyRadius = getRadius();
  attackFixture = addCircularFixtureToBody(kAttackReach * q, &centre);
  setRadius(bodyRadius);
  makeSensor(attackFixture, kFixtureTagAttack);
  setAttack(false);
}

void Warrior::addDefaultCollision(float a, float b, float& footHalfWidth, float&, float& sideHalfHeight) {
  const float c = a / 2;
  // The cut corners rise as far as they run: a = 1 and b = 1 give c = 0.5 and d = -0.5, so the
  // left cut goes from (-1, -0.5) to (-0.5, -1).
  const float d = c - b;
  const b2Vec2 topLeft(-a, b);
  const b2Vec2 left(-a, d);
  const b2Vec2 lowerLeft(-c, -b);
  const b2Vec2 lowerRight(c, -b);
  const b2Vec2 right(a, d);
  b2PolygonShape shape;
  if (hasWheelSensors) {
    // The top right corner gives way to a slope from the middle of the top down to just above the
    // right cut. Seven vertices stay within Box2D's default limit of eight.
    const b2Vec2 vertices[] = {b2Vec2(0, b), topLeft, left, lowerLeft, lowerRight, right, b2Vec2(a, d + kFrontRise)};
    shape.Set(vertices, 7);
  } else {
    const b2Vec2 vertices[] = {b2Vec2(a, b), topLeft, left, lowerLeft, lowerRight, right};
    shape.Set(vertices, 6);
  }
  stateFixtures[0] = createFixture(&shape);
  setRadius((a + b) * 0.5f * GameEngine::kPixelsPerMeter);
  footHalfWidth = c;
  sideHalfHeight = (b - d) * 0.5f;
  if (!hasWheelSensors) return;
  // A quarter of a is half the cut's run, so both corners below are midpoints of their cuts: with
  // a = 1 and b = 1 the front one is (0.75, -0.75).
  const float e = a / 4;
  const b2Vec2 backCorner = lowerLeft + b2Vec2(-e, e);
  const b2Vec2 frontCorner = lowerRight + b2Vec2(e, e);
  const b2Vec2 outward(kWheelStrip, -kWheelStrip);
  const b2Vec2 inward(kWheelStrip, kWheelStrip);
  b2PolygonShape front;
  const b2Vec2 frontVertices[] = {frontCorner + outward, right + outward, right, frontCorner};
  front.Set(frontVertices, 4);
  makeSensor(createFixture(&front), kFixtureTagWheelB);
  b2PolygonShape back;
  const b2Vec2 backVertices[] = {left, backCorner, backCorner + inward, left + inward};
  back.Set(backVertices, 4);
  makeSensor(createFixture(&back), kFixtureTagWheelA);
}

void Warrior::setAttack(bool on) {
  attackTimer = on ? kAttackTime : 0;
  if (!attackFixture) return;
  b2Filter filter = attackFixture->GetFilterData();
  // An empty mask matches no category, which silences the sensor without destroying it.
  // SetFilterData makes Box2D filter the fixture's contacts again, so the change also reaches
  // bodies already overlapping it.
  filter.maskBits = on ? kMaskAll : 0;
  attackFixture->SetFilterData(filter);
}

void Warrior::updateAttack(float dt) {
  if (attackTimer <= 0) return;
  attackTimer -= dt;
  if (attackTimer < 0) setAttack(false);
}

void Warrior::onAnimEnd(rp::Node* sender, void* data) {
  Runner::onAnimEnd(sender, data);
  // The pointer carries the number of the finished state, not an address.
  if (static_cast<int>(reinterpret_cast<std::intptr_t>(data)) != kPlayerStateAttack) return;
  doAnimation(contactBelow ? kPlayerStateRun : kPlayerStateJump);
}

void Warrior::updateVelocity() { Player::updateVelocity(); }

void Warrior::updateFeather(float) {}

bool Warrior::canFly() { return false; }

void Warrior::doJump(float dt, float) {
  // The caller's amount is dropped for half the window height, 160 in a window 320 high.
  Player::doJump(dt, rp::Director::shared()->getWinSize().height * 0.5f);
}

void Warrior::updateTouch(float dt) {
  if (!isAlive()) return;
  // Runner::updateTouch may clear preTouch, so its old value is kept to catch the one call in
  // which the waiting ends; the attack button is enabled then.
  const bool waiting = preTouch;
  Runner::updateTouch(dt);
  HudLayer* hud = getHud();
  if (!hud) return;
  if (waiting && !preTouch) hud->enableButton(kAttackSlot, true);
  // One action at most per call: with several buttons pressed, the earlier branch wins.
  if (hud->getButton(grenadeButton)) {
    fire(kProjectileGrenade, hasWheelSensors ? nullptr : &kGrenadeThrow);
  } else if (hud->getButton(attackButton)) {
    doAnimation(kPlayerStateAttack);
    playSound("attack", false);
    setAttack(true);
    level->getEvents().add(LevelEvents::Kind::kAttack);
  } else if (hud->getButton(flyButton)) {
    featherTimer = boostTime;
    doFly(dt);
    // Boosts are no projectile class and do not pass through fire, so their count is spent here.
    if (--ammoCount[kAmmoFly] == 0) hud->enableButton(flyButton, false);
  } else if (hud->getButton(pistolButton)) {
    fire(kProjectileDefault);
  }
}

bool Warrior::fire(eProjectileClass kind, const b2Vec2* direction) {
  // The count drops only after the Runner has fired, which is why roundsLeftAfterFire subtracts
  // one while this call runs. A refused shot costs nothing.
  if (!Runner::fire(kind, direction)) return false;
  const int button = kind == kProjectileDefault ? pistolButton : grenadeButton;
  const int left = --ammoCount[kind];
  HudLayer* hud = getHud();
  if (left != 0) {
    setAmmoCount(hud, left, button);
  } else if (hud) {
    hud->enableButton(button, false);
  }
  return true;
}

void Warrior::pickup(LevelObject* object) {
  Runner::pickup(object);
  int index = 0;
  int button = kNoButton;
  switch (object->getPickupType()) {
    case kPickupPistol:
      index = kProjectileDefault;
      button = pistolButton;
      break;
    case kPickupGrenade:
      index = kProjectileGrenade;
      button = grenadeButton;
      break;
    case kPickupFeather:
      // Reset after Runner::pickup, so no flight time set there survives; the feather only adds to
      // the boost count.
      featherTimer = 0;
      index = kAmmoFly;
      button = flyButton;
      break;
    default:
      return;
  }
  // Pickups add up: one shot left plus the default three shows "x4".
  ammoCount[index] += ammoPerPickup[index];
  if (HudLayer* hud = getHud()) {
    setAmmoCount(hud, ammoCount[index], button);
    hud->enableButton(button, true);
  }
}
