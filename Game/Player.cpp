/*
 * Drives the player each frame and turns physics contacts into game state. Contact callbacks
 * arrive while the Box2D world is locked, so they change counters, timers and velocities but put
 * off deaths and completions, which update settles first on the next frame. After that update runs
 * the timers, takes touch input and limits the body's velocity last, so the limits have the final
 * word over jumps and fly strokes of that frame. The tables stateAnimations, stateCollision and
 * stateFixtures share one index, the player state: setProperties clears the names that have no
 * animation, the collision methods fill the fixtures, and doAnimation and standStill then switch
 * picture and shape together.
 */
#include "Game/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "Game/CollisionCategories.h"
#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "Game/LevelLayer.h"
#include "engine/base/Dictionary.h"
#include "engine/base/PointValue.h"
#include "engine/base/String.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"

namespace {

// Landings after a shorter time in the air make no sound.
constexpr float kLandSoundAirTime = 0.25f;
constexpr float kSmallestJump = 7.5f;
constexpr float kJumpRange = 3.75f;
constexpr float kFullJumpWindowShare = 0.75f;
constexpr float kDiveForward = 5.0f;
constexpr float kDiveDown = -50.0f;
constexpr float kDeadFallSpeed = -10.0f;
constexpr float kFramesPerSecond = 60.0f;

// Indexed by pickup type, so the order of the names must follow the values of the type. A type
// outside the table reads as "none", which keeps the result usable as event text.
const char* pickupName(int type) {
  static const char* const kNames[] = {"none", "coin", "feather", "invincible", "pistol", "grenade"};
  return type >= 0 && type < static_cast<int>(std::size(kNames)) ? kNames[type] : "none";
}

}  // namespace

float Player::kPlayerWidth = 2.38f;
float Player::kBoostForce = 3.75f;

// The order must follow ePlayerState. Each name is also the profile key of its animation and the
// stem of keys such as "runloop" and "runoffset".
const char* const Player::kStateAnimationNames[kPlayerStateCount] = {"standing", "run",    "jump",   "fly",
                                                                     "dance",    "die",    "attack", "freeze"};

// Every player gets its own copy of the names, because setProperties sets single entries to null
// for the profile at hand and the shared table must stay whole.
Player::Player() {
  std::copy(std::begin(kStateAnimationNames), std::end(kStateAnimationNames), stateAnimations);
  setZOrder(kPlayerZOrder);
}

Player::~Player() {
  if (invincibleSprite) invincibleSprite->removeFromParentAndCleanup(true);
}

void Player::update(float dt) {
  // Runs first so that the completion test below already sees a death that came out of the last
  // world step.
  actOnStepOutcomes();
  Character::update(dt);
  if (level->getIsComplete()) {
    if (!getIsOnScreen()) stopSound();
    if (level->getIsCompleteSuccess() && !stopOnComplete) updateVelocity();
    if (!isAlive() && fallWhenDead) updateVelocity();
    return;
  }
  // Below the bottom edge of the level the fall is fatal. Returning here keeps touch and velocity
  // code from moving a body that die has just stopped.
  if (getPositionY() < 0) {
    dieOf("fall");
    return;
  }
  updateInvincible(dt);
  updateFeather(dt);
  updateFall();
  updateAudio();
  updateAttack(dt);
  updateTouch(dt);
  // Tested after updateTouch, so the touch that starts the player also gives it speed in the same
  // frame. Until then the velocity is cleared every frame, which removes what gravity added in the
  // step.
  if (preTouch) {
    body->SetLinearVelocity(b2Vec2(0, 0));
  } else {
    updateVelocity();
  }
}

// Box2D locks the world for the length of a step, contact callbacks included. Without a body there
// is no step to wait for, and the answer is false.
bool Player::isInWorldStep() const { return body && body->GetWorld()->IsLocked(); }

// Each flag is cleared before its action runs, so an action that has to be put off again can set
// it anew. Death comes before completion; if the level already counts as complete, die returns
// without doing anything.
void Player::actOnStepOutcomes() {
  if (deathPending) {
    deathPending = false;
    die();
  }
  if (pendingCompletion != kNoCompletion) {
    const bool success = pendingCompletion == kCompletionSuccess;
    pendingCompletion = kNoCompletion;
    onLevelComplete(success);
  }
}

const char* Player::className() const { return "Player"; }

const char* Player::getProfileName() {
  LevelLayer* layer = LevelLayer::Instance();
  // A negative selection means that nobody was chosen, and then the number of the current level
  // picks the entry.
  int index = LevelLayer::kPlayerSelected.load();
  if (index < 0) index = layer->getLevelNumber(nullptr);
  const char* name = layer->getAttribute("player", index);
  return name ? name : className();
}

void Player::setProperties(rp::Dictionary* properties) {
  Character::setProperties(properties);
  if (profile) {
    // Numbers and switches of a property list arrive as text; anything else counts as absent.
    auto text = [this](const char* key) { return dynamic_cast<rp::String*>(profile->defaultAttributeForKey(key)); };
    auto read = [&text](const char* key, float& target) {
      if (const rp::String* value = text(key)) target = value->floatValue();
    };
    // Equal speeds mean a fixed speed, and a profile speed then moves both: 8 and 8 with a profile
    // value of 10 become 10 and 10, while 8 and 12 become 10 and 12. The comparison has to come
    // before the read overwrites runSpeed. The plain player's maximum of 0 differs from its speed,
    // so it stays 0, which updateVelocity takes as no upper limit.
    if (text("runSpeed")) {
      const bool fixedSpeed = maxRunSpeed == runSpeed;
      read("runSpeed", runSpeed);
      if (fixedSpeed) maxRunSpeed = runSpeed;
    }
    read("flyPower", flyPower);
    read("invincibleTime", invincibleTime);
    read("boostTime", boostTime);
    read("boostPower", boostPower);
    read("boostForce", kBoostForce);
    read("bounce", bounce);
    read("maxVelocityY", maxVelocityY);
    read("minVelocityY", minVelocityY);
    if (const rp::String* value = text("fallWhenDead")) fallWhenDead = value->boolValue();
  }
  // A null name marks a state that cannot be shown, and doAnimation then leaves picture and shape
  // as they are. The loop starts after standing, whose name is kept because standStill copes with
  // a missing frame itself.
  for (int state = kPlayerStateRun; state < kPlayerStateCount; ++state) {
    if (!profile || !profile->animationForKey(kStateAnimationNames[state], -1)) stateAnimations[state] = nullptr;
  }
  setTag(kTagPlayer);
}

void Player::addSprite() {
  Character::addSprite();
  // Measured once, before any animation changes the frame; the overlay's scale and calcFireOffset
  // both rest on this size.
  spriteSize = sprite->boundingBox().size;
  if (!profile || !profile->animationForKey("invincible", -1)) return;
  invincibleSprite =
      rp::Sprite::createWithSpriteFrame(spriteFrameFromAnimation(profile->animationForKey("invincible", -1), 0));
  addChild(invincibleSprite, kInvincibleZOrder);
  invincibleSprite->setVisible(false);
  // animate takes no sprite argument and works on the member, so the overlay stands in for the
  // main sprite while its loop is started. The main sprite must be put back before anything else
  // uses the member.
  rp::Sprite* main = sprite;
  sprite = invincibleSprite;
  animate("invincible", 0, true, -1);
  sprite = main;
  float scale = 1;
  profile->getAttribute("invinciblescale", &scale);
  const rp::Size overlay = invincibleSprite->boundingBox().size;
  // Stretches the overlay over the sprite on each axis separately. A sprite of 60 by 80 with an
  // overlay of 120 by 100 and a profile scale of 1.2 gives 0.6 and 0.96. An overlay without area
  // is left alone, as it would divide by zero.
  if (overlay.width > 0 && overlay.height > 0) {
    invincibleSprite->setScale(spriteSize.width / overlay.width * scale, spriteSize.height / overlay.height * scale);
  }
}

// The fraction is turned into a point of the sprite, for example (1, 0.5) of 60 by 80 into (60,
// 40), and the sprite's transform then carries it along with the sprite's offset and rotation.
// Without a sprite the offset is zero.
rp::Point Player::calcFireOffset(rp::Point fraction) {
  if (!sprite) return {};
  return sprite->nodeToParentTransform().apply(rp::Point(spriteSize.width * fraction.x, spriteSize.height * fraction.y));
}

void Player::setCollisionBounds() {
  Character::setCollisionBounds();
  // Forced, because isStanding starts out true and an unforced call would return before choosing
  // the frame and the solid fixture.
  standStill(true);
}

// Box2D promises no order for the two fixtures of a contact, so the body's user data decides which
// one belongs to this player.
void Player::contactFixtures(b2Contact* contact, b2Fixture*& mine, b2Fixture*& partner) const {
  mine = contact->GetFixtureA();
  partner = contact->GetFixtureB();
  if (reinterpret_cast<const Player*>(mine->GetBody()->GetUserData().pointer) != this) std::swap(mine, partner);
}

// The order of the tests decides the outcome. The weapon fixture comes first, so that reaching
// death or a pickup with it has no effect on the player. Cannons come before the sensor test,
// because their contacts feed the foot, head and side counters. The remaining cases need a
// non-sensor fixture, so brushing a pickup with the foot sensor does not collect it. An object
// that is both deadly and a pickup counts as deadly.
void Player::beginContact(LevelObject* other, b2Contact* contact) {
  b2Fixture* mine = nullptr;
  b2Fixture* partner = nullptr;
  contactFixtures(contact, mine, partner);
  if (mine->GetUserData().pointer == kFixtureTagAttack) {
    if (other->getTag() == kTagEnemy) other->attackedBy(this);
    return;
  }
  if (other->getTag() == kTagCannon) {
    beginContact(contact);
    return;
  }
  if (mine->IsSensor()) return;
  if (other->getIsDeath()) {
    if (!LevelLayer::kIsGod && invincibleTimer == 0) {
      dieOf("death");
    } else {
      beginContact(contact);
    }
    return;
  }
  if (other->isPickup()) {
    pickup(other);
    return;
  }
  if (other->getTag() == kTagEnemy) {
    attackedBy(other);
    return;
  }
  if (!other->attackedBy(this)) beginContact(contact);
}

bool Player::attackedBy(LevelObject*) {
  if (LevelLayer::kIsGod || invincibleTimer > 0) return false;
  dieOf("attack");
  return true;
}

bool Player::isSolid() {
  const b2Fixture* fixture = stateFixtures[0];
  return fixture && !fixture->IsSensor() && fixture->GetFilterData().categoryBits != kCategoryGhost;
}

// A completion inside the world step is kept for actOnStepOutcomes, and a later one in the same
// step replaces it. Stopping clears the horizontal speed only, so a player in the air still comes
// down. standStill runs before the animation so that the standing frame remains when the profile
// has no dance or die animation.
void Player::onLevelComplete(bool success) {
  if (isInWorldStep()) {
    pendingCompletion = success ? kCompletionSuccess : kCompletionFailure;
    return;
  }
  if (stopOnComplete && body) {
    body->SetLinearVelocity(b2Vec2(0, body->GetLinearVelocity().y));
    standStill(false);
  }
  doAnimation(success ? kPlayerStateDance : kPlayerStateDie);
  playSound(success ? "win" : "lose", false);
}

void Player::updateContacts() {
  contactBelow = groundContacts > 0;
  contactAbove = headContacts > 0;
  contactSide = leftContacts > 0 || rightContacts > 0;
}

void Player::dieOf(const char* cause) {
  if (!isAlive() || !level || level->getIsComplete()) return;
  // The first cause of a step stands: deaths caused twice act once.
  if (!deathPending) deathCause = cause;
  die();
}

// The conditions are tested again here because a postponed death arrives a frame later, when the
// level may have been completed. A wreck that falls keeps its forward speed, so (8, 3) becomes (8,
// -10), and otherwise the body stops. The event is recorded before completeLevel so that the
// completion finds it there.
void Player::die() {
  if (!isAlive() || !level || level->getIsComplete()) return;
  if (isInWorldStep()) {
    deathPending = true;
    return;
  }
  if (!*deathCause) deathCause = "die";
  health = 0;
  stopSound();
  playSound("die", false);
  standStill(false);
  if (fallWhenDead) {
    body->SetLinearVelocity(b2Vec2(body->GetLinearVelocity().x, kDeadFallSpeed));
    level->removeDeath();
  } else {
    body->SetLinearVelocity(b2Vec2(0, 0));
  }
  level->getEvents().add(LevelEvents::Kind::kDeath, deathCause);
  level->completeLevel(false);
}

// Settling on the ground before the first touch is no landing. A hop of 0.2 seconds records the
// event but stays silent, since the sound needs more than 0.25. Clearing hasFlown gives canFly its
// next stroke.
void Player::onLanded() {
  Character::onLanded();
  if (preTouch) return;
  if (isAlive()) {
    if (airTime > kLandSoundAirTime) playSound("land", false);
    if (level) level->getEvents().add(LevelEvents::Kind::kLand);
    if (level && !level->getIsComplete() && !isAnimating(kPlayerStateRun)) doAnimation(kPlayerStateRun);
  }
  hasFlown = false;
}

void Player::standStill(bool force) {
  if (isStanding && !force) return;
  isStanding = true;
  setCollision(kPlayerStateStanding);
  // Has to come before applyAnimOffset, since it puts the sprite back at its plain offset.
  stopAllActions();
  if (!profile || !stateAnimations[kPlayerStateStanding]) return;
  if (rp::SpriteFrame* frame = profile->spriteFrameForKey(stateAnimations[kPlayerStateStanding], 0)) {
    sprite->setDisplayFrame(frame);
    applyAnimOffset(stateAnimations[kPlayerStateStanding]);
  }
}

void Player::stopAllActions() {
  if (!sprite) return;
  sprite->stopAllActions();
  sprite->setPosition(spriteOffset);
  sprite->setRotation(spriteRotation);
}

void Player::didAccelerate(float) {}

void Player::freeze(bool) {}

void Player::updateAudio() {}

void Player::updateFall() {}

// The minimum speed is applied first and the maximum second, so the maximum wins if the two
// conflict. With limits of 8 and 12, a speed of 5 becomes 8 and 15 becomes 12, but 15 stays while
// a feather is active. The wall test comes last, since the minimum would otherwise keep pressing
// an airborne player against the wall.
void Player::updateVelocity() {
  b2Vec2 velocity = body->GetLinearVelocity();
  velocity.x = std::max(velocity.x, runSpeed);
  if (maxRunSpeed != 0 && velocity.x > maxRunSpeed && featherTimer == 0) velocity.x = maxRunSpeed;
  if (velocity.y < minVelocityY) {
    velocity.y = minVelocityY;
  } else if (velocity.y > maxVelocityY) {
    velocity.y = maxVelocityY;
  }
  if (contactSide && !contactBelow) velocity.x = 0;
  body->SetLinearVelocity(velocity);
  updateRotation();
}

void Player::updateRotation() {}

void Player::updateFeather(float dt) {
  if (featherTimer <= 0) return;
  featherTimer -= dt;
  // Set to exactly 0 because updateVelocity compares the timer with 0: 0.01 left and a frame of
  // 0.016 would otherwise leave -0.006 and keep the speed limit off.
  if (featherTimer < 0) {
    featherTimer = 0;
    enableAccessory(1, false);
  }
}

void Player::updateInvincible(float dt) {
  if (invincibleTimer <= 0) return;
  invincibleTimer -= dt;
  if (invincibleTimer < 0) {
    invincibleTimer = 0;
    if (invincibleSprite) invincibleSprite->setVisible(false);
    // Ends the looped sound that pickup started together with the timer.
    stopSound();
  }
}

void Player::updateAttack(float) {}

void Player::updateTouch(float dt) {
  // Sports without a class of their own still wait for a first touch; it only starts them.
  rp::Point touch;
  if (preTouch && level && level->takeTouchPosition(touch)) handleTouch(dt, touch);
}

bool Player::handleTouch(float, rp::Point) {
  if (!preTouch) return false;
  preTouch = false;
  if (level) level->getEvents().add(LevelEvents::Kind::kStart);
  doAnimation(kPlayerStateRun);
  return true;
}

bool Player::canFly() { return featherTimer > 0 || !hasFlown; }

void Player::doJump(float dt, float amount) {
  playSound("jump", false);
  const float height = rp::Director::shared()->getWinSize().height;
  const float share = std::min(amount / (height * kFullJumpWindowShare), 1.0f);
  applyForce(0, share * kJumpRange + kSmallestJump, dt);
  if (level) level->getEvents().add(LevelEvents::Kind::kJump);
  doAnimation(kPlayerStateJump);
}

// With the sprite turned by 90 degrees, (1, 0) becomes (0, -1), a shot straight down. Without a
// body the shot starts from (1, 0).
b2Vec2 Player::getFireDirection(const b2Vec2* direction) const {
  b2Vec2 d = direction ? *direction : (body ? body->GetTransform().q.GetXAxis() : b2Vec2(1, 0));
  if (sprite && sprite->isFlipX()) d = -d;
  const float degrees = sprite ? sprite->getRotation() : 0.0f;
  if (degrees != 0) {
    // Sprite rotation is clockwise, Box2D's counter-clockwise.
    const b2Rot turn(-degrees * std::numbers::pi_v<float> / 180);
    d = b2Mul(turn, d);
  }
  return d;
}

// The event is recorded after the projectile exists, so a refused shot leaves no trace. The level
// needs no test here, because create returns null for an attacker without one.
bool Player::fire(eProjectileClass kind, const b2Vec2* direction) {
  const b2Vec2 d = getFireDirection(direction);
  if (!Projectile::create(this, rp::Point(d.x, d.y), kind)) return false;
  level->getEvents().add(LevelEvents::Kind::kFire, kind == kProjectileGrenade ? "Grenade" : "Projectile",
                         roundsLeftAfterFire(kind));
  return true;
}

// The object is still read after onPickup, so it has to outlive that call. Timers are set, not
// added to: a second feather with 1 second left gives boostTime again, not boostTime plus 1.
void Player::pickup(LevelObject* object) {
  level->onPickup(object);
  playSound("pickup", false);
  level->getEvents().add(LevelEvents::Kind::kPickup, pickupName(object->getPickupType()));
  switch (object->getPickupType()) {
    case kPickupFeather:
      featherTimer = boostTime;
      break;
    case kPickupInvincible:
      invincibleTimer = invincibleTime;
      if (invincibleSprite) invincibleSprite->setVisible(true);
      playSound("invincible", true);
      break;
    default:
      break;
  }
}

// At 60 frames per second the factor is 1, at 30 it is 2, so an impulse repeated every frame adds
// the same speed per second at either rate.
void Player::applyForce(float x, float y, float dt) {
  if (sprite && sprite->isFlipX()) x = -x;
  const float k = dt * kFramesPerSecond;
  body->ApplyLinearImpulse(b2Vec2(x * k, y * k), body->GetWorldCenter(), true);
}

// These fixtures stay out of stateFixtures, so setCollision cannot make them solid.
b2Fixture* Player::addSensorFixture(float halfWidth, float halfHeight, b2Vec2 centre, int tag) {
  b2Fixture* fixture = addRectangularFixtureToBody(halfWidth, halfHeight, &centre);
  fixture->SetSensor(true);
  fixture->GetUserData().pointer = static_cast<std::uintptr_t>(tag);
  return fixture;
}

void Player::addDefaultCollision(float halfWidth, float halfHeight, float&, float&, float&) {
  stateFixtures[0] = addRectangularFixtureToBody(halfWidth, halfHeight);
}

// States without a shape of their own map to slot 0, the default fixture. Shapes are switched by
// their sensor flag instead of being created or destroyed, which is not allowed inside the world
// step, where landings can start animations.
void Player::setCollision(int newState) {
  const int solid = stateCollision[newState];
  for (int i = 0; i < kPlayerStateCount; ++i) {
    if (stateFixtures[i]) stateFixtures[i]->SetSensor(i != solid);
  }
}

// Needs the body and the default fixture in slot 0 to exist. Width and height of an entry are
// taken as half sizes, and 0 falls back to half the collision size less one percent, so a width of
// 2 gives 0.99. Equal halves make a circle: 0.5 and 0.5 become one of radius 0.5.
void Player::customizeFixtures() {
  auto* collision = profile ? dynamic_cast<rp::Dictionary*>(profile->defaultAttributeForKey("collision")) : nullptr;
  if (!collision) return;
  const float defaultHalfWidth = getCollisionWidth() * 0.5f * 0.99f;
  const float defaultHalfHeight = getCollisionHeight() * 0.5f * 0.99f;
  const b2Fixture* first = stateFixtures[0];
  for (int i = 0; i < kPlayerStateCount; ++i) {
    if (!stateAnimations[i]) continue;
    auto* entry = collision->objectForKeyAs<rp::Dictionary>(stateAnimations[i]);
    if (!entry) continue;
    const b2Vec2 centre(floatValue(entry->objectForKey("x")), floatValue(entry->objectForKey("y")));
    float halfWidth = floatValue(entry->objectForKey("width"));
    float halfHeight = floatValue(entry->objectForKey("height"));
    if (halfWidth == 0) halfWidth = defaultHalfWidth;
    if (halfHeight == 0) halfHeight = defaultHalfHeight;
    stateFixtures[i] = halfWidth == halfHeight ? addCircularFixtureToBody(halfWidth, &centre)
                                               : addRectangularFixtureToBody(halfWidth, halfHeight, &centre);
    stateCollision[i] = i;
  }
  if (stateFixtures[0] != first) standStill(true);
}

void Player::doAnimation(int newState) {
  const char* name = stateAnimations[newState];
  if (!name || !profile || !sprite) return;
  // Must be asked before stopAllActions ends the jump. Only the name changes; tag, collision set
  // and state remain those of the attack.
  if (newState == kPlayerStateAttack && isAnimating(kPlayerStateJump)) name = "attackAir";
  bool loop = newState == kPlayerStateRun || newState == kPlayerStateFly || newState == kPlayerStateDance;
  profile->getAttribute(std::string(name) + "loop", &loop);
  stopAllActions();
  animate(name, newState, loop, -1);
  setCollision(newState);
  isStanding = false;
  state = newState;
  // Last, because stopAllActions above resets the position.
  applyAnimOffset(name);
}

void Player::applyAnimOffset(const char* name) {
  if (!profile || !sprite) return;
  auto* offset = dynamic_cast<rp::PointValue*>(profile->defaultAttributeForKey(std::string(name) + "offset"));
  if (!offset) return;
  rp::Point p = offset->getPoint();
  if (sprite->isFlipX()) p.x = -p.x;
  // Counted from spriteOffset and not from the current position, so repeated calls do not add up.
  // A point of (4, 2) with a sprite offset of (0, 10) gives (-4, 12) while facing left.
  sprite->setPosition(spriteOffset.x + p.x, spriteOffset.y + p.y);
}

void Player::doFly(float dt) {
  playSound("fly", false);
  applyForce(kBoostForce, flyPower, dt);
  if (!isAnimating(kPlayerStateFly)) doAnimation(kPlayerStateFly);
  hasFlown = true;
  if (level) level->getEvents().add(LevelEvents::Kind::kFly);
  enableAccessory(1, true);
}

// A force, unlike the impulse of applyForce, so Box2D multiplies it by the step time once more.
// The forward part is not mirrored for a player facing left.
void Player::doDive(float dt) {
  const float k = dt * kFramesPerSecond;
  body->ApplyForce(b2Vec2(kDiveForward * k, kDiveDown * k), body->GetPosition(), true);
}

void Player::countContact(b2Contact* contact, int delta) {
  b2Fixture* mine = nullptr;
  b2Fixture* partner = nullptr;
  contactFixtures(contact, mine, partner);
  if (partner->GetUserData().pointer == kFixtureTagSensor) return;
  // Counters are needed because one sensor can touch several fixtures: a foot crossing from one
  // tile to the next goes 1, 2, 1 and stays grounded. The floor of 0 absorbs an end without a
  // counted begin.
  auto add = [delta](int& counter) { counter = std::max(0, counter + delta); };
  switch (mine->GetUserData().pointer) {
    case kFixtureTagFoot:
      add(groundContacts);
      break;
    case kFixtureTagHead:
      add(headContacts);
      break;
    case kFixtureTagRight:
      add(rightContacts);
      break;
    case kFixtureTagLeft:
      add(leftContacts);
      break;
    case kFixtureTagWheelA:
      if (hasWheelSensors && partner->GetFilterData().categoryBits == kCategoryTile) add(wheelAContacts);
      break;
    case kFixtureTagWheelB:
      if (hasWheelSensors && partner->GetFilterData().categoryBits == kCategoryTile) add(wheelBContacts);
      break;
    default:
      break;
  }
}

void Player::beginContact(b2Contact* contact) { countContact(contact, 1); }

void Player::endContact(b2Contact* contact) {
  b2Fixture* mine = nullptr;
  b2Fixture* partner = nullptr;
  contactFixtures(contact, mine, partner);
  // Of the contacts with objects only a cannon's was counted at its begin; counting the end of any
  // other would leave a counter one short while the sensor still touches a tile, so that the
  // player on the ground would seem to be in the air on every other tile.
  const auto* other = reinterpret_cast<const LevelObject*>(partner->GetBody()->GetUserData().pointer);
  // Tiles have no object on their body and pass this test, so their ends are counted.
  if (other && other->getTag() != kTagCannon) return;
  countContact(contact, -1);
}

void Player::enableAccessory(int index, bool on) {
  if (accessories[index]) accessories[index]->setVisible(on);
}
