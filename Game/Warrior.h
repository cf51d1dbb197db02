#pragma once

#include <array>

#include "Game/Runner.h"

class HudLayer;

// The player of the fighting sport: a Runner at a fixed speed with a fixed jump, a melee attack
// and two kinds of ammunition (plain shots and grenades) fired from the HUD's buttons and refilled
// by pickups. Its body is a box with cut-off lower corners; while an attack lasts, a sensor circle
// in front of it hurts the enemies it touches. Without a HUD layer it only runs and jumps.
class Warrior : public Runner {
 public:
  // HUD button ids of the fighting sport's actions.
  static constexpr int kNoButton = -1;
  static constexpr int kAttackSlot = 6;
  static constexpr int kPistolSlot = 7;
  static constexpr int kGrenadeSlot = 8;
  // Ammunition indices: the projectile classes, then the fly (boost) actions.
  static constexpr int kAmmoKinds = 4;
  static constexpr int kAmmoFly = 3;
  // How long one press keeps the attack sensor hurting, seconds.
  static constexpr float kAttackTime = 0.5f;

  // The speed is fixed at runSpeed; the three weapon buttons start disabled.
  Warrior();

  const char* className() const override;
  // The player's keys, the projectile classes, then "pistolCount" and "grenadeCount".
  void setProperties(rp::Dictionary* properties) override;
  // The Runner's body and sensors, then the attack sensor, off.
  void addFixturesToBody() override;
  // The end of an attack returns to running, or to the jump in the air.
  void onAnimEnd(rp::Node* sender, void* data) override;
  // The plain player's speed limits, not the Runner's.
  void updateVelocity() override;
  // A feather gives a fly action instead of free flight.
  void updateFeather(float dt) override;
  // The attack ends when its time runs out.
  void updateAttack(float dt) override;
  // The start or a jump on a tap; then the first pressed HUD button: grenade, attack, boost, shot.
  void updateTouch(float dt) override;
  bool canFly() override;
  // Always the same jump, wherever the screen is touched.
  void doJump(float dt, float amount) override;
  // One round of the kind's ammunition: the button shows what is left, and goes when none is.
  bool fire(eProjectileClass kind, const b2Vec2* direction = nullptr) override;
  int roundsLeftAfterFire(eProjectileClass kind) const override { return ammoCount[kind] - 1; }
  // Weapons and fly actions refill their ammunition and enable their button.
  void pickup(LevelObject* object) override;
  // A body whose lower corners are cut off at 45 degrees; the foot sensor spans the flat bottom.
  void addDefaultCollision(float halfWidth, float halfHeight, float& footHalfWidth, float& headHalfWidth,
                           float& sideHalfHeight) override;

  // Turns the attack sensor on for kAttackTime, or off: it reports contacts only while on.
  void setAttack(bool on);

  int getAttackButton() const { return attackButton; }
  int getPistolButton() const { return pistolButton; }
  int getGrenadeButton() const { return grenadeButton; }
  int getFlyButton() const { return flyButton; }
  float getAttackTimer() const { return attackTimer; }
  b2Fixture* getAttackFixture() const { return attackFixture; }
  int getAmmoCount(int index) const { return ammoCount[index]; }
  int getAmmoPerPickup(int index) const { return ammoPerPickup[index]; }

 protected:
  // The game's HUD, or null when it has none.
  static HudLayer* getHud();

  int attackButton = kAttackSlot;
  int pistolButton = kPistolSlot;
  int grenadeButton = kGrenadeSlot;
  int flyButton = kNoButton;
  float attackTimer = 0;
  b2Fixture* attackFixture = nullptr;
  std::array<int, kAmmoKinds> ammoCount{};
  std::array<int, kAmmoKinds> ammoPerPickup{3, 1, 0, 1};
};
