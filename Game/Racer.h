#pragma once

#include "Game/Warrior.h"

// The player of the racing sport: a Warrior turned into a vehicle, with a wider body and a slanted
// front, two wheel sensors of which the front one tilts the sprite nose up when it meets the
// ground, a nitrous boost instead of the melee attack, and two accessory sprites: the nitrous flame
// (shown while a boost lasts) and the weapon. It keeps driving after a won level.
class Racer : public Warrior {
 public:
  // Full body width of the vehicle at node scale 1, metres; it stays for every later player.
  static constexpr float kRacerWidth = 5.6666665f;
  // The sprite's tilt while the front wheel touches the ground, and how fast it gets there.
  static constexpr float kNoseUp = -45;
  static constexpr float kTiltTime = 0.2f;
  static constexpr int kTiltRotationTag = 88;
  static constexpr int kTiltMoveTag = 89;
  static constexpr int kWeaponAccessory = 0;
  static constexpr int kNitrousAccessory = 1;

  // The Warrior, then the Racer's buttons and ammunition, wheel sensors, and no stop on success.
  Racer();

  const char* className() const override;
  // The player's sprite, then the nitrous flame (hidden) and the weapon, each when the profile
  // animates it.
  void addSprite() override;
  // The Runner's sensors around the vehicle body and its wheel sensors; no attack sensor, and no
  // friction or bounce anywhere.
  void addFixturesToBody() override;
  // Nose up while the front wheel touches tiles, level otherwise, turned over kTiltTime.
  void updateRotation() override;
  // The boost runs out like a feather.
  void updateFeather(float dt) override;

  rp::Sprite* getAccessory(int index) const { return accessories[index]; }

 private:
  // The accessory sprite of the profile animation `name` as a child of the player's sprite, looping;
  // null when the profile has no such animation.
  rp::Sprite* addAccessory(const char* name, int index, bool visible);
};
