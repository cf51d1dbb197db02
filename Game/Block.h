#pragma once

#include "Game/Obstacle.h"

// A 2 m ice block floating at a random height, which the player must avoid.
class Block : public Obstacle {
 public:
  void addSprite() override;
  void addFixturesToBody() override;
  // A block never scores.
  void onScore() override;
};
