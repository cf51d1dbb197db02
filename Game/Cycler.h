#pragma once

#include "Game/Player.h"

// The player of the cycling sport: hold to dive.
class Cycler : public Player {
 public:
  const char* className() const override;
};
