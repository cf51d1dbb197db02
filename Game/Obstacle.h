#pragma once

#include "Game/Solid.h"

// The base of the obstacles generated ahead of the player in endless levels. It holds the
// generator's settings, read from the app profile's "obstacles" at every level start, notices when
// the player has passed it, and leaves when the level finds it behind the view.
class Obstacle : public Solid {
 public:
  // Pixels per obstacle unit (one metre) and the number of different block heights.
  static int sUnitSize;
  static int sOpening;
  static int sTreeClearCount;

  // Reads "spacing" and "opening"; -1 (keeping every setting) without a "spacing".
  static int reset();
  // A new block at `point` (level pixels), with the creation reference for the caller.
  static Obstacle* create(rp::Point point);
  // The tree count for 2, -1 for anything else.
  static int getMetric(int which);

  Obstacle();
  // The sprite goes with the obstacle.
  ~Obstacle() override;

  const char* className() const override;
  void update(float dt) override;
  void onScore() override;
  // Touching an obstacle is the player's business.
  bool attackedBy(LevelObject* attacker) override;
  virtual void handleOffscreen();

  bool getScored() const { return scored; }
  // Whether the player has got past it (a block, which never scores, keeps being asked).
  bool isPassed() const { return passed; }
  int getRow() const { return row; }
  int getPoints() const { return points; }

 protected:
  bool scored = false;
  bool passed = false;
  // Height of the centre above the level's bottom edge, in units.
  int row = 0;
  int points = 1;
};
