#pragma once

#include "Game/Solid.h"

// The goal of a level. It drops onto the ground and freezes there; touched by the player it opens,
// stops blocking and completes the level with success.
class Chest : public Solid {
 public:
  const char* className() const override;
  // The chest of the chosen player and the level's sport, when a player is chosen.
  const char* getProfileName() override;
  // Freezes the chest once it has come to rest.
  void update(float dt) override;
  void addSprite() override;
  // The body stays dynamic, so the chest falls.
  void addBodyToWorld(b2World* world) override;
  void addFixturesToBody() override;
  // Opens for the player; always ends the attacker's handling of the contact.
  bool attackedBy(LevelObject* attacker) override;
  virtual void open();

  int getVariant() const { return variant; }

 protected:
  // The "idle" and "open" variant the chest shows, -1 for the single animation.
  int variant = -1;
};
