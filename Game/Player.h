#pragma once

#include "Game/Character.h"

// The character the person playing steers; the level makes one per "Player" map object, of the
// class its sport calls for. The plain Player stands for the sports without a class of their own.
class Player : public Character {
 public:
  static constexpr int kPlayerZOrder = 99;

  Player();

  const char* className() const override;
  // The app profile's "player" entry for the chosen player (or the current level), else the class
  // name.
  const char* getProfileName() override;
  void setProperties(rp::Dictionary* properties) override;

  using Character::beginContact;
  // The level hands the player every contact of its own with a body that is no object (tiles,
  // terrain), and the end of every contact it is part of.
  virtual void beginContact(b2Contact* contact);
  virtual void endContact(b2Contact* contact);
  // Sideways tilt of the device, in shooting levels.
  virtual void didAccelerate(float x);
  // Whether the level still waits for the first touch that starts the player; enemies do not wake
  // before it. The plain player keeps no start state, so it counts as started; the player classes
  // that wait for the touch answer for themselves.
  virtual bool isPreTouch() const { return false; }
};
