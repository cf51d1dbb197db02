/*
 * Charges along the ground with a looping sound, turning at obstacles. The first attack frame
 * starts animation and sound, and later ones drive the walk through updateVelocity; sleep and
 * death stop the sound.
 */
#include "Game/Dragon.h"

#include "Game/CollisionCategories.h"
#include "engine/sprites/Sprite.h"

namespace {

constexpr int kRunTag = 1;

}  // namespace

Dragon::Dragon() = default;

Dragon::~Dragon() = default;

const char* Dragon::className() const { return "Dragon"; }

void Dragon::addFixturesToBody() {
  Character::addFixturesToBody();
  b2Fixture* circle = getBody()->GetFixtureList();
  b2Filter filter = circle->GetFilterData();
  filter.categoryBits = kCategoryDragon;
  circle->SetFilterData(filter);
}

void Dragon::die() {
  AI::die();
  stopSound();
}

void Dragon::moodSleep(float dt) {
  AI::moodSleep(dt);
  stopSound();
}

void Dragon::moodAttack(float) {
  if (moodTimer == noTimer) {
    // Only marks the mood as started; nothing in this method waits for it to run out.
    moodTimer = 0;
    getSprite()->stopAllActions();
    animate("run", kRunTag, true, -1);
    playSound("dragon", true);
    return;
  }
  updateVelocity();
}

void Dragon::updateVelocity() {
  rp::Sprite* own = getSprite();
  if (contactSide) {
    // A side contact can last for several frames, so the flag allows one turn per contact.
    if (!turned) {
      own->setFlipX(!own->isFlipX());
      turned = true;
    }
  } else {
    turned = false;
  }
  b2Vec2 velocity = getBody()->GetLinearVelocity();
  velocity.x = own->isFlipX() ? -walkSpeed : walkSpeed;
  getBody()->SetLinearVelocity(velocity);
}
