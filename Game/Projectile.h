#pragma once

#include <string>

#include "Game/CollisionCategories.h"
#include "Game/LevelObject.h"

// The kinds of projectile; each has its own class, profile and class-wide tables.
enum eProjectileClass {
  kProjectileDefault,
  kProjectileGrenade,
  kProjectileCannonBall,
};

// A shot fired by a player or a cannon: it launches after a short delay, flies along its vector
// for a limited time and ends on the first target it overlaps or the first tile or solid fixture
// it touches. A "destructor" also blows up destructible objects with the tiles around them and
// cancels other projectiles. Radius, fire position and miss sound are shared by every projectile
// of a class and come from the class's profile.
//
// Projectiles only set flags inside a world step; they are made by attackers outside of it, or
// registered by the level after the step.
class Projectile : public LevelObject {
 public:
  static constexpr int kProjectileClasses = 3;
  static constexpr int kProjectileZOrder = 100;
  // Radius in points per class; 0 until init has run.
  static float kRadius[kProjectileClasses];
  // Where a projectile of the class starts, as the fraction of the attacker's sprite handed to its
  // calcFireOffset.
  static rp::Point kFirePos[kProjectileClasses];
  // The sound file played when a shot of the class is blocked at its start; empty for none.
  static std::string kSfxMiss[kProjectileClasses];

  // Resets the class tables and reads the profile of every class. Attackers call it from their
  // setProperties with their level, so that profiles named after the level's sport are found.
  static void init(Level* level = nullptr);
  // Fires one projectile of the class from the attacker along `direction` (normally of length 1)
  // and registers it with the attacker's level, which owns it. Null without an attacker, before
  // init, or when the start lies inside a tile (the class's miss sound plays then).
  static Projectile* create(LevelObject* attacker, rp::Point direction, eProjectileClass projectileClass);

  Projectile();

  // Launch delay, then flight, target search and contacts, then the life time.
  void update(float dt) override;
  const char* className() const override;
  // An animated sprite of the profile's "animation" (a random variant of several), facing along the
  // vector and tilted like the attacker's sprite; nothing without an attacker.
  void addSprite() override;
  // A bullet without gravity.
  void addBodyToWorld(b2World* world) override;
  // One sensor circle of the class radius.
  void addFixturesToBody() override;
  // Two projectiles meet: a destructor cancels both.
  void beginContact(LevelObject* other, b2Contact* contact) override;
  // Hidden from then on.
  void onLevelComplete(bool success) override;
  // The profile, then the class tables and this projectile's attributes from it.
  bool loadProfile(const std::string& name) override;
  // A touched tile, death object or solid fixture ends the flight; a destructor blows up what it
  // touched when it is destructible.
  void updateContacts() override;

  virtual rp::Point getVector() const { return vector; }
  virtual void setVector(rp::Point value) { vector = value; }
  virtual float getSpeed() const { return speed; }
  virtual void setSpeed(float value) { speed = value; }
  virtual float getLifeTimer() const { return lifeTimer; }
  virtual void setLifeTimer(float value) { lifeTimer = value; }
  virtual float getDelayTimer() const { return delayTimer; }
  virtual void setDelayTimer(float value) { delayTimer = value; }
  // Who fired it; not owned, and only compared once the projectile has its sprite.
  virtual LevelObject* getAttacker() const { return attacker; }
  virtual void setAttacker(LevelObject* value) { attacker = value; }
  virtual bool getIsDestructor() const { return isDestructor; }
  virtual void setIsDestructor(bool value) { isDestructor = value; }
  virtual int getTargetTag() const { return targetTag; }
  virtual void setTargetTag(int value) { targetTag = value; }
  virtual int getBlastRadius() const { return blastRadius; }
  // Moves along the vector by speed × dt.
  virtual void updatePosition(float dt);
  // Plays "fire".
  virtual void launch();
  // The first living object of the target tag (any tag once anyTarget is set) and of the
  // projectile's solidity that overlaps it, the attacker and cannons excepted; or null.
  virtual LevelObject* findTarget();

  eProjectileClass getProjectileClass() const { return projectileClass; }
  bool getAnyTarget() const { return anyTarget; }
  bool getTargetSolids() const { return targetSolids; }

 protected:
  Projectile(eProjectileClass projectileClass, int targetTag);

  eProjectileClass projectileClass;
  bool anyTarget = false;
  bool targetSolids = true;
  rp::Point vector;
  float speed = 1000;
  float lifeTimer = 0.5f;
  float delayTimer = 0.001f;
  LevelObject* attacker = nullptr;
  bool isDestructor = false;
  int targetTag;
  int blastRadius = 0;
};
