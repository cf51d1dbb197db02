#pragma once

#include "Game/Runner.h"

// The player of the shooting sport: tilt, swipes and the jetpack.
class Shooter : public Runner {
 public:
  const char* className() const override;
};
