#pragma once

#include "Game/Projectile.h"

// A projectile that is thrown and falls: the physics world moves it after one push at its launch,
// and it hits living objects of any tag.
class Grenade : public Projectile {
 public:
  // How strongly a launched grenade is pushed upward, relative to forward; the "gravityRatio" of
  // the last grenade profile that entered a world replaces it. At 0 grenades fly straight like
  // plain projectiles; below 0 they neither fall nor move by themselves.
  static float sGravityRatio;

  Grenade();

  const char* className() const override;
  // A projectile's body, under gravity while the ratio is positive.
  void addBodyToWorld(b2World* world) override;
  // Moves like a plain projectile only at a ratio of exactly 0.
  void updatePosition(float dt) override;
  // "fire", the push, and from then on any tag is a target.
  void launch() override;
};
