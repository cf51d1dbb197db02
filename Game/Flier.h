#pragma once

#include "Game/Runner.h"

// The player of the flying sport: taps flap.
class Flier : public Runner {
 public:
  const char* className() const override;
};
