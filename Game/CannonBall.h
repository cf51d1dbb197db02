#pragma once

#include "Game/Projectile.h"

// The projectile of cannons: it hits the player only.
class CannonBall : public Projectile {
 public:
  CannonBall();

  const char* className() const override;
};
