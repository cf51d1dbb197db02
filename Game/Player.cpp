#include "Game/Player.h"

#include "Game/CollisionCategories.h"
#include "Game/LevelLayer.h"

Player::Player() { setZOrder(kPlayerZOrder); }

const char* Player::className() const { return "Player"; }

const char* Player::getProfileName() {
  LevelLayer* layer = LevelLayer::Instance();
  int index = LevelLayer::kPlayerSelected.load();
  if (index < 0) index = layer->getLevelNumber(nullptr);
  const char* name = layer->getAttribute("player", index);
  return name ? name : className();
}

void Player::setProperties(rp::Dictionary* properties) {
  Character::setProperties(properties);
  setTag(kTagPlayer);
}

// The plain player keeps no contact state and ignores tilt; the sport classes count their ground
// and wall contacts and steer here.
void Player::beginContact(b2Contact*) {}

void Player::endContact(b2Contact*) {}

void Player::didAccelerate(float) {}
