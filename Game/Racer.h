#pragma once

#include "Game/Warrior.h"

// The player of the racing sport: jump, shoot, boost.
class Racer : public Warrior {
 public:
  const char* className() const override;
};
