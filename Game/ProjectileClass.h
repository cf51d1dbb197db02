#pragma once

// The kinds of projectile a player or an enemy fires.
enum eProjectileClass {
  kProjectileDefault,
  kProjectileGrenade,
  kProjectileCannonBall,
};
