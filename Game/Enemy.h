#pragma once

#include <string>

#include "Game/AI.h"

// An enemy placed in the map: it sleeps until it is on screen and the player has started, then
// attacks, and dies at the first hit by the player or a projectile. Only its kinds are made.
class Enemy : public AI {
 public:
  // The kind named after the first full stop of a map type ("Enemy.Bird", "Enemy.Cannon2",
  // "Enemy.Dragon.red"), with the creation reference for the caller; null for any other type.
  static Enemy* create(const std::string& type);

  Enemy();
  ~Enemy() override;

  // The app profile's class name + "Profile" (a list gives each enemy a random entry), else the
  // class name.
  const char* getProfileName() override;
  // The player and projectiles kill at once; other attackers do nothing.
  bool attackedBy(LevelObject* attacker) override;
  // Attack when awake, else sleep again: enemies do not seek.
  void chooseMood() override;
  // While the level runs, the player has started and the enemy is on screen.
  bool canWakeup() override;
};
