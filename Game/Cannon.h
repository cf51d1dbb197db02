#pragma once

#include "Game/Enemy.h"

// A fixed gun resting on the bottom of its map rectangle: while it is on screen it fires a cannon
// ball every three seconds, toward the side it faces. The player may stand on it unharmed.
class Cannon : public Enemy {
 public:
  static constexpr float kReloadTime = 3.0f;

  Cannon();
  ~Cannon() override;

  const char* className() const override;
  // Sets up the projectile tables too: a cannon fires in levels whose player never does.
  void setProperties(rp::Dictionary* properties) override;
  // A character's body that never moves.
  void addBodyToWorld(b2World* world) override;
  // A character's circle without friction or bounce, moved down onto the bottom of the map
  // rectangle.
  void addFixturesToBody() override;
  // Always the reload time.
  float getSleepTime() override;
  // One frame of "fire", one cannon ball, then sleep again.
  void moodAttack(float dt) override;

  // A cannon ball along the body's x axis, backwards when the sprite faces left.
  void fire();
};
