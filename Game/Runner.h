#pragma once

#include "Game/Player.h"

// The player of the running sport: tap to jump.
class Runner : public Player {
 public:
  const char* className() const override;
};
