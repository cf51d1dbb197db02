/*
 * Runs a stationary enemy that sleeps, fires and sleeps again. moodAttack lasts one call: its
 * return to sleep unsets the timer, so the next moodSleep starts a full reload.
 */
#include "Game/Cannon.h"

#include "Game/CollisionCategories.h"
#include "Game/GameEngine.h"
#include "Game/Projectile.h"
#include "engine/sprites/Sprite.h"

Cannon::Cannon() { setTag(kTagCannon); }

Cannon::~Cannon() = default;

const char* Cannon::className() const { return "Cannon"; }

void Cannon::setProperties(rp::Dictionary* properties) {
  Enemy::setProperties(properties);
  Projectile::init(getLevel());
}

void Cannon::addBodyToWorld(b2World* world) {
  Character::addBodyToWorld(world);
  getBody()->SetType(b2_staticBody);
}

void Cannon::addFixturesToBody() {
  Character::addFixturesToBody();
  setFriction(0);
  setRestitution(0);
  b2Body* own = getBody();
  const b2Vec2 position = own->GetPosition();
  const float bottom = position.y - height * 0.5f / GameEngine::getPixelsPerMeter();
  // Rests the circle on the rectangle's bottom: a centre at 5 m and a height of 64 pixels at 32
  // per metre give a bottom of 4, so radius 0.69 puts the body at 4.69.
  own->SetTransform(b2Vec2(position.x, bottom + collisionRadius), own->GetAngle());
}

float Cannon::getSleepTime() { return kReloadTime; }

void Cannon::moodAttack(float) {
  animate("fire", 1, true, -1);
  setMood(kMoodSleep);
  fire();
}

void Cannon::fire() {
  const b2Vec2 axis = getBody()->GetTransform().q.GetXAxis();
  rp::Point direction(axis.x, axis.y);
  if (getSprite() && getSprite()->isFlipX()) direction = direction * -1;
  Projectile::create(this, direction, kProjectileCannonBall);
}
