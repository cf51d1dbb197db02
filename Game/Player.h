#pragma once

#include <limits>

#include "Game/Character.h"
#include "Game/Projectile.h"

// The player's animation and collision state: the index into the state tables, the action tag of
// the running state animation and the selector of the solid collision fixture.
enum ePlayerState {
  kPlayerStateStanding,
  kPlayerStateRun,
  kPlayerStateJump,
  kPlayerStateFly,
  kPlayerStateDance,
  kPlayerStateDie,
  kPlayerStateAttack,
  kPlayerStateFreeze,
  kPlayerStateCount,
};

// The character the person playing steers; the level makes one per "Player" map object, of the
// class its sport calls for. The plain Player stands for the sports without a class of their own:
// it has the one circle of a character and no sensors.
//
// Every frame update runs, after the character's own update, a fixed order of hooks that the sport
// classes fill: updateInvincible, updateFeather, updateFall, updateAudio, updateAttack,
// updateTouch, then updateVelocity (the body is held still instead until the first touch). Once
// the level is complete only the completion branch runs. Contacts arrive inside the world step:
// they count, start animations and set velocities, but never create or destroy bodies.
class Player : public Character {
 public:
  static constexpr int kPlayerZOrder = 99;
  static constexpr int kInvincibleZOrder = 3;
  // Full body width at node scale 1, metres; the Racer widens it for every later player.
  static float kPlayerWidth;
  // Horizontal part of a fly impulse; the last profile with "boostForce" sets it for every later
  // player.
  static float kBoostForce;
  // The default name of each state's animation, which reports use as the state's name.
  static const char* const kStateAnimationNames[kPlayerStateCount];

  Player();
  // Takes the invincibility overlay off the node.
  ~Player() override;

  void update(float dt) override;
  const char* className() const override;
  // The app profile's "player" entry for the chosen player (or the current level), else the class
  // name.
  const char* getProfileName() override;
  // The base, then the profile keys, the states without an animation, the player tag.
  void setProperties(rp::Dictionary* properties) override;
  // The character's sprite, then the invincibility overlay sized to cover it.
  void addSprite() override;
  // The point `fraction` of the sprite's size, in the player node's coordinates.
  rp::Point calcFireOffset(rp::Point fraction) override;
  // The bounds, then the standing frame.
  void setCollisionBounds() override;
  // Contacts with level objects: weapons, cannons, death, pickups, enemies, and the rest in turn.
  void beginContact(LevelObject* other, b2Contact* contact) override;
  // One hit kills, unless invincible or in god mode; true when the player died of it.
  bool attackedBy(LevelObject* attacker) override;
  // Whether the default body fixture blocks others.
  bool isSolid() override;
  void onLevelComplete(bool success) override;
  // The contact flags from the sensor counters.
  void updateContacts() override;
  // Once only, while alive and the level runs: stops and completes the level with failure. Inside
  // the world step, where the body may not be changed, the death waits for the player's update
  // that follows the step.
  void die() override;
  void onLanded() override;

  // Shows the still standing frame; only when not standing yet unless `force`.
  virtual void standStill(bool force);
  // Stops the sprite's actions and restores its offset and rotation.
  virtual void stopAllActions();
  // Sideways tilt of the device, in shooting levels.
  virtual void didAccelerate(float x);
  virtual void freeze(bool frozen);
  virtual void updateAudio();
  virtual void updateFall();
  // The least and greatest speeds; a wall in the air stops the forward motion.
  virtual void updateVelocity();
  virtual void updateRotation();
  virtual void updateFeather(float dt);
  virtual void updateInvincible(float dt);
  virtual void updateAttack(float dt);
  // The first touch starts the plain player; sport classes steer here.
  virtual void updateTouch(float dt);
  // Ends the wait for the first touch; true when the touch was used up by that.
  virtual bool handleTouch(float dt, rp::Point point);
  // A feather is active, or no fly stroke was made since the last landing.
  virtual bool canFly();
  // A jump from 7.5 (amount 0) to 11.25 (amount at three quarters of the window height or more).
  virtual void doJump(float dt, float amount);
  // A shot along `direction` (the body's x axis when null), turned with the sprite; true when a
  // projectile was made (Projectile::create: none before Projectile::init, none from inside a
  // tile), and then recorded as a "fire" event with roundsLeftAfterFire.
  virtual bool fire(eProjectileClass kind, const b2Vec2* direction = nullptr);
  // The rounds of the kind left once a shot of it is fired; -1 for a player whose rounds never
  // run out.
  virtual int roundsLeftAfterFire(eProjectileClass) const { return -1; }
  virtual void pickup(LevelObject* object);
  // An impulse scaled by dt × 60, its x mirrored while the player faces left.
  virtual void applyForce(float x, float y, float dt);
  // The body rectangle into the default collision set; the sensor sizes are the caller's to keep
  // or to change.
  virtual void addDefaultCollision(float halfWidth, float halfHeight, float& footHalfWidth, float& headHalfWidth,
                                   float& sideHalfHeight);
  // Exactly the fixture of the state's collision set is solid.
  virtual void setCollision(int state);
  // Per-state collision shapes from the profile's "collision" dictionary.
  virtual void customizeFixtures();

  // Runs the state's animation with its loop and offset attributes and its collision set; a state
  // without an animation changes nothing.
  void doAnimation(int state);
  // Moves the sprite by the profile point `name` + "offset", mirrored while facing left.
  void applyAnimOffset(const char* name);
  bool canJump() const { return contactBelow; }
  void doFly(float dt);
  // A push forward and strongly down.
  void doDive(float dt);
  // The sensor counters; contacts of a sensor with a sensor are not counted. The end of a contact
  // with an object other than a cannon is not counted either, as its begin was not.
  virtual void beginContact(b2Contact* contact);
  virtual void endContact(b2Contact* contact);
  void enableAccessory(int index, bool on);
  // A sensor box of the player's tag `tag` (foot, head, side, wheel), counted by the contact
  // counters above; sizes and centre in metres.
  b2Fixture* addSensorFixture(float halfWidth, float halfHeight, b2Vec2 centre, int tag);
  // Whether the level still waits for the first touch that starts the player; enemies do not wake
  // before it.
  virtual bool isPreTouch() const { return preTouch; }
  // The direction a shot leaves in: `direction` or the body's x axis, mirrored while facing left
  // and turned by the sprite's rotation.
  b2Vec2 getFireDirection(const b2Vec2* direction) const;

  float getRunSpeed() const { return runSpeed; }
  float getFlyPower() const { return flyPower; }
  float getMaxRunSpeed() const { return maxRunSpeed; }
  float getMaxVelocityY() const { return maxVelocityY; }
  float getMinVelocityY() const { return minVelocityY; }
  float getBoostPower() const { return boostPower; }
  float getBoostTime() const { return boostTime; }
  float getInvincibleTime() const { return invincibleTime; }
  float getInvincibleTimer() const { return invincibleTimer; }
  float getFeatherTimer() const { return featherTimer; }
  bool getIsStanding() const { return isStanding; }
  bool getHasFlown() const { return hasFlown; }
  bool getFallWhenDead() const { return fallWhenDead; }
  bool getStopOnComplete() const { return stopOnComplete; }
  int getGroundContacts() const { return groundContacts; }
  int getHeadContacts() const { return headContacts; }
  int getLeftContacts() const { return leftContacts; }
  int getRightContacts() const { return rightContacts; }
  int getWheelAContacts() const { return wheelAContacts; }
  int getWheelBContacts() const { return wheelBContacts; }
  b2Fixture* getStateFixture(int index) const { return stateFixtures[index]; }
  int getStateCollision(int state) const { return stateCollision[state]; }
  const char* getStateAnimation(int state) const { return stateAnimations[state]; }
  rp::Sprite* getInvincibleSprite() const { return invincibleSprite; }
  rp::Size getSpriteSize() const { return spriteSize; }
  // The state shown: standing while the still frame shows, else the last state animated.
  int getState() const { return isStanding ? kPlayerStateStanding : state; }
  // Why the player died ("fall", "death", "attack", or "die" when nothing said), empty while alive.
  const char* getDeathCause() const { return deathCause; }

 protected:
  // Records the cause for the level's events, then dies.
  void dieOf(const char* cause);

  float runSpeed = 8.0f;
  float flyPower = 6.0f;
  float maxRunSpeed = 0;
  float maxVelocityY = std::numeric_limits<float>::max();
  float minVelocityY = std::numeric_limits<float>::lowest();
  float boostPower = 2.0f;
  float boostTime = 3.0f;
  float invincibleTime = 4.0f;
  bool hasWheelSensors = false;
  const char* stateAnimations[kPlayerStateCount];
  bool leftFootNext = false;
  double lastStepTime = 0;
  bool isStanding = true;
  bool hasFlown = false;
  bool preTouch = true;
  bool stopOnComplete = true;
  bool fallWhenDead = false;
  int groundContacts = 0;
  int headContacts = 0;
  int leftContacts = 0;
  int rightContacts = 0;
  int wheelAContacts = 0;
  int wheelBContacts = 0;
  float invincibleTimer = 0;
  float featherTimer = 0;
  float tiltFactor = 1.0f;
  b2Fixture* stateFixtures[kPlayerStateCount] = {};
  int stateCollision[kPlayerStateCount] = {};
  rp::Sprite* invincibleSprite = nullptr;
  rp::Sprite* accessories[2] = {};
  rp::Size spriteSize;

 private:
  // The fixture of the contact on this player's body, and the other one.
  void contactFixtures(b2Contact* contact, b2Fixture*& mine, b2Fixture*& partner) const;
  void countContact(b2Contact* contact, int delta);

  enum { kNoCompletion, kCompletionSuccess, kCompletionFailure };

  // Deaths and completions reached inside the world step, where the body may not be changed; the
  // player acts on them at its update right after that step.
  bool isInWorldStep() const;
  void actOnStepOutcomes();

  int state = kPlayerStateStanding;
  const char* deathCause = "";
  bool deathPending = false;
  int pendingCompletion = kNoCompletion;
};
