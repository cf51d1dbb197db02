#pragma once

#include "Game/Enemy.h"

// A dragon that, once awake, walks back and forth between walls until it dies or the level ends.
// Its body is the only thing "wall" tiles stop.
class Dragon : public Enemy {
 public:
  Dragon();
  ~Dragon() override;

  const char* className() const override;
  // A character's circle in the dragon category, which "wall" tiles collide with.
  void addFixturesToBody() override;
  // The walking sound ends with the dragon.
  void die() override;
  // Asleep the dragon is silent.
  void moodSleep(float dt) override;
  // The run animation and the looping "dragon" sound, then walking on every later frame.
  void moodAttack(float dt) override;

  // Walks at walkSpeed the way the sprite faces; a new side contact turns it round once.
  void updateVelocity();

  bool getTurned() const { return turned; }
  float getWalkSpeed() const { return walkSpeed; }

 private:
  bool turned = false;
  float walkSpeed = 2.0f;
};
