/*
 * Flies in one of two ways, chosen by a ratio all grenades share: gravity and one push, or the
 * base projectile's own motion.
 */
#include "Game/Grenade.h"

#include "kit/KITProfile.h"

float Grenade::sGravityRatio = 0.67f;

Grenade::Grenade() : Projectile(kProjectileGrenade, kTagEnemy) {}

const char* Grenade::className() const { return "Grenade"; }

void Grenade::addBodyToWorld(b2World* world) {
  Projectile::addBodyToWorld(world);
  // A ratio of 0 is a value of its own, so presence decides, not the number.
  if (getProfile() && getProfile()->defaultAttributeForKey("gravityRatio")) {
    // Being static, the new ratio also governs updatePosition of grenades already in flight.
    sGravityRatio = getProfileFloat("gravityRatio");
  }
  if (sGravityRatio > 0) getBody()->SetGravityScale(1);
}

void Grenade::updatePosition(float dt) {
  if (sGravityRatio == 0) Projectile::updatePosition(dt);
}

void Grenade::launch() {
  playSound("fire", false);
  if (sGravityRatio > 0) {
    // A vector of (1, 1) at speed 30 and ratio 0.67 gives a force of (30, 20.1).
    getBody()->ApplyForceToCenter(b2Vec2(vector.x * speed, vector.y * speed * sGravityRatio), true);
  }
  anyTarget = true;
}
