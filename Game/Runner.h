#pragma once

#include "Game/Player.h"

// The player of the running sport and the base of most others: it runs right at runSpeed, stops
// against walls, jumps on a tap while on the ground (higher for a higher tap), makes one fly stroke
// per jump, and steps with alternating footstep sounds. Its body is a box with thin sensors on its
// bottom, top and sides.
class Runner : public Player {
 public:
  // Footsteps come at most this often, in seconds.
  static constexpr double kStepInterval = 0.25;

  const char* className() const override;
  // The body box and its four sensors.
  void addFixturesToBody() override;
  // Footsteps while running on the ground.
  void updateAudio() override;
  // runSpeed while alive, the level runs and no wall is in the way; 0 otherwise.
  void updateVelocity() override;
  // A touch the level hands out goes to handleTouch.
  void updateTouch(float dt) override;
  // The start touch, else a jump on the ground or a fly stroke in the air.
  bool handleTouch(float dt, rp::Point point) override;
};
