#pragma once

#include "Game/Chest.h"

// A floating target that looks like a chest, generated in endless levels that ask for targets. A
// projectile that picks it scores one point and switches it off.
class Target : public Chest {
 public:
  // A new target at `point` (level pixels), with the creation reference for the caller.
  static Target* create(rp::Point point);

  // A chest's body without gravity.
  void addBodyToWorld(b2World* world) override;
  // A chest's box, as a sensor.
  void addFixturesToBody() override;
  // Scores once, for a projectile; always ends the attacker's handling.
  bool attackedBy(LevelObject* attacker) override;

 private:
  // A hit inside a world step switches the body off only at the next update; until then this
  // keeps a second projectile from scoring.
  bool hit = false;
};
