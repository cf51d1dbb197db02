#pragma once

#include "Game/Runner.h"

// The player of the jumping sport: three jump heights.
class Jumper : public Runner {
 public:
  const char* className() const override;
  // Jumpers share the runners' profile unless the app profile names one.
  const char* getProfileName() override;
};
