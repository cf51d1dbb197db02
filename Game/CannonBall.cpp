/*
 * Gives Projectile its kind and target tag; the rest is inherited.
 */
#include "Game/CannonBall.h"

CannonBall::CannonBall() : Projectile(kProjectileCannonBall, kTagPlayer) {}

const char* CannonBall::className() const { return "CannonBall"; }
