/*
 * Builds the vehicle on top of the Warrior and Runner steps. Accessories are hung on the player's
 * sprite once it exists, the body is widened before its fixtures are made, and wheel contacts then
 * choose the tilt. The tilt runs as a tagged turn and move, so a change of contact replaces both
 * together.
 */
#include "Game/Racer.h"

#include <string>

#include "Game/Level.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/base/PointValue.h"
#include "engine/sprites/Sprite.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"

namespace {

// The nitrous flame sits this share of the sprite's height above its bottom.
constexpr float kNitrousRise = 0.2f;
// The tilted sprite moves this far so that it turns about its rear.
const rp::Point kTiltOffset(25, -25);

}  // namespace

Racer::Racer() {
  attackButton = kNoButton;
  pistolButton = kAttackSlot;
  grenadeButton = kGrenadeSlot;
  flyButton = kPistolSlot;
  ammoPerPickup = {-1, 1, 0, 1};
  hasWheelSensors = true;
  stopOnComplete = false;
  flyPower = 0;
}

const char* Racer::className() const { return "Racer"; }

rp::Sprite* Racer::addAccessory(const char* name, int index, bool visible) {
  rp::Animation* animation = profile ? profile->animationForKey(name, -1) : nullptr;
  if (!animation) return nullptr;
  rp::Sprite* accessory = rp::Sprite::createWithSpriteFrame(spriteFrameFromAnimation(animation, 0));
  accessories[index] = accessory;
  enableAccessory(index, visible);
  sprite->addChild(accessory);
  // The looping animation has to land on the accessory, but animate takes no sprite, so the sprite
  // member points at the accessory for this one call and is put back right after.
  rp::Sprite* main = sprite;
  sprite = accessory;
  animate(name, 0, true, -1);
  sprite = main;
  float scale = 1;
  if (profile->getAttribute(std::string(name) + "scale", &scale)) accessory->setScale(scale);
  return accessory;
}

void Racer::addSprite() {
  Warrior::addSprite();
  const rp::Size size = sprite->boundingBox().size;
  if (rp::Sprite* nitrous = addAccessory("nitrous", kNitrousAccessory, false)) {
    nitrous->setPosition(0, kNitrousRise * size.height);
  }
  if (rp::Sprite* weapon = addAccessory("weapon", kWeaponAccessory, true)) {
    rp::Point place(0.5f, 0.5f);
    if (auto* offset = dynamic_cast<rp::PointValue*>(profile->defaultAttributeForKey("weaponoffset"))) {
      place = offset->getPoint();
    }
    weapon->setPosition(size.width * place.x, size.height * place.y);
  }
}

void Racer::addFixturesToBody() {
  // Must be set before the Runner call, which takes half of it as the half width of the box: about
  // 2.83 at scale 1.
  kPlayerWidth = kRacerWidth;
  Runner::addFixturesToBody();
  setRestitution(0);
  setFriction(0);
}

void Racer::updateRotation() {
  if (!isAlive() || !sprite) return;
  const bool noseUp = wheelBContacts >= 1;
  spriteRotation = noseUp ? kNoseUp : 0;
  const rp::Point tilt = noseUp ? kTiltOffset : rp::Point();
  if (sprite->getRotation() == spriteRotation) return;
  if (auto* turning = dynamic_cast<rp::RotateTo*>(sprite->getActionByTag(kTiltRotationTag))) {
    // A turn already heading for this angle is left running, since starting it anew on each update
    // would begin its 0.2 seconds again. Only a turn towards the other angle is stopped, along
    // with its move.
    if (turning->getDestinationAngle() == spriteRotation) return;
    sprite->stopActionByTag(kTiltRotationTag);
    sprite->stopActionByTag(kTiltMoveTag);
  }
  rp::Action* turn = rp::RotateTo::create(kTiltTime, spriteRotation);
  turn->setTag(kTiltRotationTag);
  sprite->runAction(turn);
  rp::Action* move = rp::MoveTo::create(kTiltTime, spriteOffset + tilt);
  move->setTag(kTiltMoveTag);
  sprite->runAction(move);
}

void Racer::updateFeather(float dt) { Player::updateFeather(dt); }
