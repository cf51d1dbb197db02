/*
 * Lets the goal of a level fall into place, then waits for the player. addSprite settles which
 * variant is shown, and open later plays the same one. update turns the landed fixture into a
 * sensor, and that state doubles as the mark that the chest is frozen. A contact reaches open
 * through attackedBy, and open finishes by completing the level.
 */
#include "Game/Chest.h"

#include <cstdlib>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "Game/Player.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/PointValue.h"
#include "engine/base/String.h"
#include "engine/base/Value.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"

namespace {

constexpr float kDefaultHalfWidth = 1.0f;
constexpr float kDefaultHalfHeight = 0.5f;
// Friction high enough that a chest landing on a slope stays where it lands.
constexpr float kFrictionFactor = 99;
constexpr int kOpenTag = 1;

}  // namespace

const char* Chest::className() const { return "Chest"; }

const char* Chest::getProfileName() {
  const int selected = LevelLayer::kPlayerSelected.load();
  // For a sport named X, a negative selection gives "Chest", player 0 "ChestX" and player 2
  // "ChestX2".
  if (selected < 0) return className();
  const char* sportName = level ? level->getSportName() : "";
  if (selected == 0) return stringWithFormat("%s%s", className(), sportName);
  return stringWithFormat("%s%s%d", className(), sportName, selected);
}

void Chest::update(float dt) {
  LevelObject::update(dt);
  b2Fixture* first = body->GetFixtureList();
  if (!first || first->IsSensor()) return;
  if (body->GetLinearVelocity().y == 0) {
    // A sensor is not held up by the ground, so gravity has to go too or the chest would sink
    // through it.
    body->SetGravityScale(0);
    first->SetSensor(true);
  }
}

void Chest::addSprite() {
  variant = -1;
  if (!profile) return;
  int variants = profile->animationForKeyCount("open");
  // Variants are counted on "open" and, failing that, on "idle"; with one or none, variant stays
  // -1.
  if (variants == 0) variants = profile->animationForKeyCount("idle");
  if (variants > 1) variant = static_cast<int>(lrand48() % variants);
  rp::Animation* animation = profile->animationForKey("idle", variant);
  const bool animateIdle = animation && animation->getFrames()->count() > 1;
  if (!animation) animation = profile->animationForKey("open", variant);
  if (!animation) return;

  sprite = rp::Sprite::createWithSpriteFrame(spriteFrameFromAnimation(animation, 0));
  if (animateIdle) animate("idle", 0, true, variant);
  const rp::Point offset(getProfileFloat("offsetX"), getProfileFloat("offsetY"));
  if (getProfileFlag("sortBehind")) {
    // Behind the map and everything in front of it; it stays where the chest was placed.
    level->addChild(sprite, -1);
    // The level is the parent here, so the chest's own position has to be added to the offset.
    sprite->setPosition(getPositionX() + offset.x, getPositionY() + offset.y);
  } else {
    if (offset != rp::Point()) sprite->setPosition(offset);
    addChild(sprite);
  }
  if (const auto* color = rp::as<rp::Array>(profile->defaultAttributeForKey("color"))) {
    const auto channel = [color](std::size_t index) {
      return static_cast<std::uint8_t>(intValue(index < color->count() ? color->objectAtIndex(index) : nullptr));
    };
    sprite->setColor(rp::Color3B{channel(0), channel(1), channel(2)});
  }
  LevelObject::addSprite();
}

// Names LevelObject directly, so Solid has no say in how the body is set up.
void Chest::addBodyToWorld(b2World* world) { LevelObject::addBodyToWorld(world); }

void Chest::addFixturesToBody() {
  const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
  // Used as half the width in metres, in spite of the key's name; 0 gives the default.
  float halfWidth = getProfileFloat("width");
  if (halfWidth == 0) halfWidth = kDefaultHalfWidth;
  float halfHeight = kDefaultHalfHeight;
  if (mapProperties && mapProperties->objectForKey("tmxHeight")) {
    // With "tmxHeight" in the map properties, the object's full height in pixels counts: 64 at 32
    // per metre gives a half height of 1. The profile's "height" below is already a half height in
    // metres.
    halfHeight = height / pixelsPerMeter * 0.5f;
  } else if (const auto* text = profile ? rp::as<rp::String>(profile->defaultAttributeForKey("height")) : nullptr) {
    halfHeight = text->floatValue();
  }
  addRectangularFixtureToBody(halfWidth, halfHeight);
  setCollisionBounds();
  setFriction(kLevelObjectFriction * kFrictionFactor);
  if (!sprite) return;
  rp::Point position = sprite->getPosition();
  if (position.y == 0 || getProfileFlag("justifySprite")) {
    position.y += collisionBounds.lowerBound.y * pixelsPerMeter;
    sprite->setPosition(position);
    sprite->setAnchorPoint(rp::Point(0.5f, 0));
  }
}

bool Chest::attackedBy(LevelObject* attacker) {
  if (dynamic_cast<Player*>(attacker)) open();
  return true;
}

void Chest::open() {
  if (profile && sprite && profile->animationForKey("open", variant)) {
    const bool loop = getProfileFlag("loop");
    if (const auto* shift = rp::as<rp::PointValue>(profile->defaultAttributeForKey("openoffset"))) {
      sprite->setPosition(sprite->getPositionX() + shift->getPoint().x, sprite->getPositionY() + shift->getPoint().y);
    }
    sprite->stopAllActions();
    animate("open", kOpenTag, loop, variant);
  }
  // Runs with or without an animation, so the level can be finished even when the profile lacks
  // "open".
  setIsSolid(false);
  if (profile) playSound("open", false);
  level->completeLevel(true);
}
