/*
 * Builds a character's sprite, body and circle from its profile and keeps its air time up to date.
 * The sprite must exist before the fixture: addFixturesToBody ends in setCollisionBounds, which
 * moves the sprite down onto the circle through justifySprite. Without a profile the member
 * defaults stand.
 */
#include "Game/Character.h"

#include "Game/CollisionCategories.h"
#include "Game/GameEngine.h"
#include "engine/sprites/Sprite.h"
#include "kit/KITProfile.h"

Character::Character() = default;

void Character::update(float dt) {
  LevelObject::update(dt);
  if (contactBelow) {
    // A positive time means the last frame was off the ground, so a landing is reported once.
    if (airTime > 0) onLanded();
    airTime = 0;
  } else {
    airTime += dt;
  }
}

void Character::addSprite() {
  sprite = rp::Sprite::create();
  addChild(sprite);
  if (frameName && profile) {
    if (rp::SpriteFrame* frame = profile->spriteFrameForKey(frameName, 0)) sprite->setDisplayFrame(frame);
  }
  if (profile) {
    // Zero stands for a missing value and keeps the member's default; the rotation is tested by
    // presence instead, so a profile can set it to 0.
    if (const float x = getProfileFloat("offsetX"); x != 0) spriteOffset.x = x;
    if (const float y = getProfileFloat("offsetY"); y != 0) spriteOffset.y = y;
    sprite->setPosition(spriteOffset);
    if (profile->defaultAttributeForKey("spriteRotation")) spriteRotation = getProfileFloat("spriteRotation");
    sprite->setRotation(spriteRotation);
    if (const float scale = getProfileFloat("spriteScale"); scale != 0) sprite->setScale(scale);
  }
  LevelObject::addSprite();
}

void Character::addBodyToWorld(b2World* world) {
  LevelObject::addBodyToWorld(world);
  body->SetBullet(true);
}

void Character::addFixturesToBody() {
  if (profile) {
    if (const float value = getProfileFloat("radius"); value != 0) collisionRadius = value;
    if (const float value = getProfileFloat("bounce"); value != 0) bounce = value;
  }
  addCircularFixtureToBody(collisionRadius);
  setRestitution(bounce);
  setCollisionBounds();
}

void Character::setCollisionBounds() {
  LevelObject::setCollisionBounds();
  justifySprite();
}

void Character::justifySprite() {
  if (!sprite) return;
  // The shift is kept in spriteOffset: a lower bound of -0.69 m at 32 pixels per metre lowers it
  // by 22.08, and a later call then returns here unless the flag is set.
  if (spriteOffset.y != 0 && !getProfileFlag("justifySprite")) return;
  sprite->setAnchorPoint(rp::Point(0.5f, 0));
  spriteOffset.y += collisionBounds.lowerBound.y * GameEngine::getPixelsPerMeter();
  sprite->setPosition(spriteOffset);
}

void Character::beginContact(LevelObject* other, b2Contact* contact) {
  if (other && other->getTag() == kTagProjectile) other->beginContact(this, contact);
}

bool Character::isAnimating(int tag) { return sprite && sprite->getActionByTag(tag) != nullptr; }

void Character::die() {}

void Character::onDeath() {}

void Character::onLanded() {}
