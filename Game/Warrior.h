#pragma once

#include "Game/Runner.h"

// The player of the fighting sport: sword and weapon pickups.
class Warrior : public Runner {
 public:
  const char* className() const override;
};
