#pragma once

#include "Game/LevelObject.h"

// A level object that moves under physics and can be hurt: the players and the enemies. It has a
// bullet body with one circular fixture, a sprite from the profile whose feet rest on the bottom
// of that circle, hit points, and the time it has spent off the ground.
class Character : public LevelObject {
 public:
  Character();

  void update(float dt) override;
  void addSprite() override;
  void addBodyToWorld(b2World* world) override;
  void addFixturesToBody() override;
  void setCollisionBounds() override;
  // Projectiles handle their own hits.
  void beginContact(LevelObject* other, b2Contact* contact) override;

  virtual int getHealth() const { return health; }
  virtual void setHealth(int value) { health = value; }
  virtual int getMaxHealth() const { return maxHealth; }
  virtual void setMaxHealth(int value) { maxHealth = value; }
  virtual bool isAlive() { return health > 0; }
  // Whether the sprite runs an action with that tag, the tag given to animate.
  virtual bool isAnimating(int tag);
  virtual void die();
  virtual void onDeath();
  // Called on the first frame with ground below, while airTime still holds the time in the air.
  virtual void onLanded();

  // Puts the sprite's bottom edge on the bottom of the collision shape, unless the profile places
  // the sprite itself (a non-zero "offsetY" without "justifySprite").
  void justifySprite();

  const char* getFrameName() const { return frameName; }
  float getCollisionRadius() const { return collisionRadius; }
  float getBounce() const { return bounce; }
  rp::Point getSpriteOffset() const { return spriteOffset; }
  float getAirTime() const { return airTime; }
  // Seconds since the character last stood on something.
  void setAirTime(float seconds) { airTime = seconds; }

 protected:
  const char* frameName = "standing";
  float spriteRotation = 0;
  float collisionRadius = 0.69f;
  float bounce = 0;
  rp::Point spriteOffset;
  float airTime = 0;
  int health = 1;
  int maxHealth = 1;
};
