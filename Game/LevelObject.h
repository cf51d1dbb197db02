#pragma once

#include <string>

#include <box2d/box2d.h>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class KITProfile;
class Level;

namespace rp {
class Dictionary;
class Sprite;
}  // namespace rp

// What touching a pickup gives the player; the map property "pickup" names it.
enum ePickupType {
  kPickupNone,
  kPickupCoin,
  kPickupFeather,
  kPickupInvincible,
  kPickupPistol,
  kPickupGrenade,
};

// Everything placed in a level besides tiles and terrain: a node with at most one body in the
// level's world, one main sprite and one profile. A plain LevelObject is a trigger, a pickup or a
// death area of the map; the other kinds derive from it and override the hooks below.
//
// The level calls, in order, setLevel, setProperties, addBodyToWorld and addFixturesToBody, then
// every frame update, updateBody and getRemoveOnUpdate. beginContact and attackedBy run inside the
// world step, where no body may be created, destroyed, re-typed or switched: they only set flags
// (setActive, removeFromLevel), which take effect at the next update.
class LevelObject : public rp::Node {
 public:
  static constexpr float kLevelObjectFriction = 0.69f;

  LevelObject();
  // Stops the looping sound, destroys the body in its world (unless that world went first) and
  // removes the sprite.
  ~LevelObject() override;

  // Contact flags, then a pending body (de)activation.
  void update(float dt) override;

  virtual const char* className() const;
  virtual const char* getProfileName();
  virtual Level* getLevel() const { return level; }
  virtual void setLevel(Level* owner) { level = owner; }
  virtual bool getIsTrigger() const { return isTrigger; }
  virtual bool getIsDeath() const { return isDeath; }
  virtual bool getIsDestructible() const { return isDestructible; }
  virtual int getPickupType() const { return pickupType; }
  virtual int getTileX() const { return tileX; }
  virtual int getTileY() const { return tileY; }
  virtual float getRadius() const { return radius; }
  virtual void setRadius(float value) { radius = value; }
  virtual bool getRemoveOnUpdate() const { return removeOnUpdate; }
  virtual void setRemoveOnUpdate(bool remove) { removeOnUpdate = remove; }
  // Configures the object from its map dictionary (may be null), loads its profile and sprite.
  virtual void setProperties(rp::Dictionary* properties);
  virtual void addSprite();
  // Where a projectile fired by this object starts, relative to it.
  virtual rp::Point calcFireOffset(rp::Point target);
  // Runs the profile animation `name` (variant `index`, -1 for a single one) on the sprite under
  // the action tag `tag`; an unknown name, or an object without profile or sprite, changes nothing.
  virtual void animate(const char* name, int tag, bool loop, int index);
  // Sprites face right; a target on the left flips it.
  virtual void pointToward(rp::Point target);
  // The node follows the body.
  virtual void updateBody();
  virtual void addBodyToWorld(b2World* world);
  // One box of the object's size: a sensor for triggers and pickups, a solid box on the shared
  // body at the origin for death areas. Other objects get nothing here.
  virtual void addFixturesToBody();
  virtual void setCollisionBounds();
  // A trigger hands the contact on to the other object.
  virtual void beginContact(LevelObject* other, b2Contact* contact);
  // A "message" trigger shows its message; true when it did.
  virtual bool attackedBy(LevelObject* attacker);
  virtual void setMass(float mass);
  virtual void setDensity(float density);
  virtual void setFriction(float friction);
  virtual void setRestitution(float restitution);
  virtual void setVelocity(rp::Point velocity);
  virtual rp::Point getVelocity();
  virtual void applyImpulse(rp::Point impulse);
  // Whether the most recently created fixture blocks others.
  virtual bool isSolid();
  virtual void setIsSolid(bool solid);
  // Plays a profile sound; a looping one replaces the object's previous looping sound. Without a
  // profile nothing plays and the id is -1.
  virtual int playSound(const std::string& name, bool loop);
  virtual void stopSound();
  virtual void sfxHack();
  // The level takes the object out at its next object update.
  virtual void removeFromLevel();
  virtual void destroyFixtureByTag(int tag);
  virtual float distanceSQ(rp::Point point);
  virtual void onLevelComplete(bool success);
  virtual void onScore();
  virtual b2Fixture* createFixture(b2Shape* shape);
  virtual bool loadProfile(const std::string& name);
  virtual void updateContacts();
  virtual void onAnimLoop(rp::Node* sender, void* data);
  virtual void onAnimEnd(rp::Node* sender, void* data);

  // The profile's attribute as a number (0 when absent, not a number or without a profile) and as
  // a switch (false likewise).
  float getProfileFloat(const std::string& key) const;
  bool getProfileFlag(const std::string& key) const;
  b2Body* getBody() const { return body; }
  // The level's world is going and takes the body with it: the object no longer touches it.
  void forgetBody() { body = nullptr; }
  KITProfile* getProfile() const { return profile.get(); }
  rp::Sprite* getSprite() const { return sprite; }
  bool isPickup() const { return pickupType != kPickupNone; }
  // Reads the rectangle and tile of a map dictionary and centres the node on it. The shared death
  // object gets one more death area from each further dictionary.
  void initPosition(rp::Dictionary* properties);
  // Box2D may be stepping: the switch waits for the next update.
  void setActive(bool active);
  // Radii and half sizes in metres, centres relative to the body; each sets `radius` in pixels.
  b2Fixture* addCircularFixtureToBody(float radiusInMeters, const b2Vec2* centre = nullptr);
  b2Fixture* addRectangularFixtureToBody(float halfWidth, float halfHeight, const b2Vec2* centre = nullptr);
  b2Fixture* addEllipseFixtureToBody(float halfWidth, float halfHeight, const b2Vec2* centre = nullptr);
  // Degrees clockwise; `normalise` brings the angle into -180..180.
  float getAngle(bool normalise) const;
  void setAngle(float degrees);
  float getCollisionWidth() const;
  float getCollisionHeight() const;
  // The first fixture Box2D reports between two points in metres, the object's own excepted.
  bool RayCast(const b2Vec2& start, const b2Vec2& end, b2Vec2* hitPoint = nullptr);
  bool getIsOnScreen() const;
  float getSpriteRotation() const;
  // A sprite of the numbered images `format` (one integer conversion, counted from 1) or of one
  // plain image; null when the first image does not load. The caller keeps it.
  rp::Sprite* createAnimatedSprite(const char* format, float delay, int z, bool toObjectLayer, bool random);

  rp::Dictionary* getMapProperties() const { return mapProperties; }
  float getWidth() const { return width; }
  float getHeight() const { return height; }
  int getSoundId() const { return soundId; }
  bool getContactBelow() const { return contactBelow; }
  bool getContactAbove() const { return contactAbove; }
  bool getContactSide() const { return contactSide; }
  bool getPendingActiveToggle() const { return pendingActiveToggle; }

 protected:
  b2Body* body = nullptr;
  rp::Sprite* sprite = nullptr;
  rp::RefPtr<KITProfile> profile;
  rp::Dictionary* mapProperties = nullptr;
  bool pendingActiveToggle = false;
  bool contactBelow = false;
  bool contactAbove = false;
  bool contactSide = false;
  float width = 0;
  float height = 0;
  int soundId = -1;
  b2AABB collisionBounds;
  Level* level = nullptr;
  bool isTrigger = false;
  bool isDeath = false;
  bool isDestructible = false;
  int pickupType = kPickupNone;
  int tileX = 0;
  int tileY = 0;
  float radius = 0;
  bool removeOnUpdate = false;

 private:
  // Hands a ray cast the first fixture that is not the caster's.
  class RayCastCallback final : public b2RayCastCallback {
   public:
    explicit RayCastCallback(LevelObject* owner) : owner(owner) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

    b2Fixture* fixture = nullptr;
    b2Vec2 point{0, 0};
    b2Vec2 normal{0, 0};
    float fraction = 0;
    LevelObject* owner;
  };

  bool isPlainObject() const { return isTrigger || isPickup() || isDeath; }
};
