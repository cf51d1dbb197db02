#pragma once

#include "Game/Enemy.h"

// A bird that hangs in the air, untouchable, until it sees the player; then it swoops down to the
// player's height and back up, and hangs again.
class Bird : public Enemy {
 public:
  Bird();
  ~Bird() override;

  const char* className() const override;
  // A new sleep switches the body off while the level runs.
  void moodSleep(float dt) override;
  // One swoop: a dive of at most a second toward the low limit, a climb of at most a second
  // toward the high limit, then sleep. The phase lives in the mood timer: (1, 2] dives, (0, 1]
  // climbs, 0 or less is done.
  void moodAttack(float dt) override;

  // The swoop's limits around the player's height, kept clear of the floor below and the ceiling
  // above the bird.
  void updateLimits();

  float getFlySpeedX() const { return flySpeedX; }
  float getHighLimit() const { return highLimit; }
  float getLowLimit() const { return lowLimit; }

 private:
  float flySpeedX = 10.0f;
  float flySpeedY = 20.0f;
  float highLimit = 0;
  float lowLimit = 0;
};
