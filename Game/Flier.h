#pragma once

#include "Game/Runner.h"

// The player of the flying sport: a round or oval body that hangs weightless until the first tap,
// then falls under gravity and flaps straight up on every tap, moving right at no less than
// runSpeed.
class Flier : public Runner {
 public:
  // The width of an accurate body over its height unless the profile's "sizeRatio" says.
  static constexpr float kAccurateSizeRatio = 3.0f;

  const char* className() const override;
  // A foot and a right side sensor around a circle, or an ellipse with "accurateCollision";
  // weightless until the first tap.
  void addFixturesToBody() override;
  // No footsteps.
  void updateAudio() override;
  // The plain player's limits rather than the runner's constant speed.
  void updateVelocity() override;
  // The first tap brings gravity; every tap of a live flier flaps, the first one too. Always true.
  bool handleTouch(float dt, rp::Point point) override;
  // Whatever is asked, the push of a flap: 100 × flyPower straight up on the centre of mass.
  void applyForce(float x, float y, float dt) override;
};
