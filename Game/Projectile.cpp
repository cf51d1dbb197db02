/*
 * Creates shots, moves them and decides what they hit. The static tables hold a radius, fire
 * position and miss sound for each projectile class; init fills them from the profiles, and create
 * reads them to place a shot, so init has to come first. Each update then moves the shot, looks
 * for a target and, failing that, examines the contacts of its body. A hit marks the shot for
 * removal instead of deleting it, because hits can also be reported from inside the world step.
 */
#include "Game/Projectile.h"

#include <cstdlib>

#include "Game/CannonBall.h"
#include "Game/Character.h"
#include "Game/GameEngine.h"
#include "Game/Grenade.h"
#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"

namespace {

constexpr float kInitialRadius = 10;
constexpr float kProximityRadius = 0.001f;
constexpr const char* kAnimation = "animation";

Projectile* makeProjectile(eProjectileClass projectileClass) {
  switch (projectileClass) {
    case kProjectileGrenade:
      return new Grenade();
    case kProjectileCannonBall:
      return new CannonBall();
    case kProjectileDefault:
      break;
  }
  return new Projectile();
}

LevelObject* objectOf(b2Body* body) { return reinterpret_cast<LevelObject*>(body->GetUserData().pointer); }

}  // namespace

// A radius of 0 in the default slot is how create recognises that init has not run.
float Projectile::kRadius[kProjectileClasses] = {};
rp::Point Projectile::kFirePos[kProjectileClasses] = {};
std::string Projectile::kSfxMiss[kProjectileClasses] = {"thump.mp3", "", ""};

// Defaults are written to all slots before any profile is read, since loadProfile overwrites only
// what a profile names. The temporary objects serve to load the profiles and are released at the
// end of each round.
void Projectile::init(Level* level) {
  for (int index = 0; index < kProjectileClasses; ++index) {
    kRadius[index] = kInitialRadius;
    kFirePos[index] = rp::Point();
    if (index > 0) kSfxMiss[index] = kSfxMiss[kProjectileDefault];
  }
  for (const eProjectileClass projectileClass : {kProjectileDefault, kProjectileGrenade, kProjectileCannonBall}) {
    const auto temporary = rp::RefPtr<Projectile>::adopt(makeProjectile(projectileClass));
    temporary->setLevel(level);
    temporary->setProperties(nullptr);
  }
}

Projectile* Projectile::create(LevelObject* attacker, rp::Point direction, eProjectileClass projectileClass) {
  if (!attacker || !attacker->getLevel()) return nullptr;
  if (kRadius[kProjectileDefault] == 0) {
    rp::log("ERROR! Call Projectile::init() from attacker setProperties().");
    return nullptr;
  }
  Level* level = attacker->getLevel();
  const float radius = kRadius[projectileClass];
  // The start lies clear of the attacker by both radii. An attacker at (100, 50) with a fire
  // offset of (20, 10), radii of 10 and 30 and the direction (1, 0) gives (160, 60). The direction
  // should have length 1, as it scales both this distance and the speed.
  const rp::Point start = attacker->getPosition() + attacker->calcFireOffset(kFirePos[projectileClass]) +
                          direction * (radius + attacker->getRadius());
  // A muzzle inside a fixture means no shot, just the miss sound, so that nothing can be fired
  // through a wall it is pressed against.
  if (level->fixtureAt(start, radius)) {
    if (!kSfxMiss[projectileClass].empty()) rp::AudioEngine::shared().playEffect(kSfxMiss[projectileClass], false);
    return nullptr;
  }
  Projectile* projectile = makeProjectile(projectileClass);
  // Set before the shot joins the level, because addSprite reads both the attacker and the
  // direction.
  projectile->setAttacker(attacker);
  projectile->setPosition(start);
  projectile->setVector(direction);
  level->addObject(projectile, nullptr);
  return projectile;
}

Projectile::Projectile() : Projectile(kProjectileDefault, kTagEnemy) {}

Projectile::Projectile(eProjectileClass projectileClass, int targetTag)
    : projectileClass(projectileClass), targetTag(targetTag) {
  setZOrder(kProjectileZOrder);
  setTag(kTagProjectile);
  // A tiny radius suits a shot whose body does the touching; addFixturesToBody replaces it with
  // the full one when there is no body.
  setRadius(kProximityRadius);
}

const char* Projectile::className() const { return "Projectile"; }

// Radius, miss sound and fire position go into the tables shared by the class, the rest into this
// object. For most numbers 0 counts as absent and keeps the default, but the fire position is
// tested by presence, since 0 is a valid coordinate there.
bool Projectile::loadProfile(const std::string& name) {
  if (!LevelObject::loadProfile(name)) return false;
  const KITProfile* loaded = getProfile();
  if (const float value = getProfileFloat("radius"); value != 0) kRadius[projectileClass] = value;
  const char* miss = nullptr;
  if (loaded->getAttribute("miss", &miss)) {
    if (const char* file = loaded->getSoundForKey(miss)) kSfxMiss[projectileClass] = file;
  }
  if (loaded->defaultAttributeForKey("firePosX")) kFirePos[projectileClass].x = getProfileFloat("firePosX");
  if (loaded->defaultAttributeForKey("firePosY")) kFirePos[projectileClass].y = getProfileFloat("firePosY");
  if (const float value = getProfileFloat("lifetime"); value != 0) lifeTimer = value;
  if (const float value = getProfileFloat("speed"); value != 0) speed = value;
  loaded->getAttribute("destructor", &isDestructor);
  if (const float value = getProfileFloat("blastRadius"); value != 0) blastRadius = static_cast<int>(value);
  loaded->getAttribute("targetSolids", &targetSolids);
  return true;
}

// Without an attacker, as for the temporaries of init, no sprite is made. A plain "animation"
// entry is used with variant -1; otherwise one of the numbered variants is drawn at random, 0 to 2
// if there are three.
void Projectile::addSprite() {
  if (!attacker || !getProfile()) return;
  const KITProfile* loaded = getProfile();
  int variant = -1;
  if (!loaded->hasAnimation(kAnimation)) {
    const int variants = loaded->animationForKeyCount(kAnimation);
    if (variants == 0) return;
    variant = variants > 1 ? static_cast<int>(lrand48() % variants) : 0;
  }
  sprite = rp::Sprite::createWithSpriteFrame(spriteFrameFromAnimation(loaded->animationForKey(kAnimation, variant), 0));
  addChild(sprite);
  animate(kAnimation, 0, true, variant);
  if (vector.x < 0) sprite->setFlipX(true);
  const rp::Point offset(getProfileFloat("offsetX"), getProfileFloat("offsetY"));
  if (offset.x != 0 || offset.y != 0) sprite->setPosition(offset);
  if (const float rotation = attacker->getSpriteRotation(); rotation != 0) sprite->setRotation(rotation);
}

void Projectile::addBodyToWorld(b2World* world) {
  LevelObject::addBodyToWorld(world);
  getBody()->SetBullet(true);
  // The path comes from updatePosition alone, so gravity must not bend it.
  getBody()->SetGravityScale(0);
}

// The table is in points and Box2D works in metres: 10 points at 32 pixels per metre make a radius
// of 0.3125. The sensor tag also keeps Player::countContact from taking a shot for ground or wall.
void Projectile::addFixturesToBody() {
  const float radiusInPoints = kRadius[projectileClass];
  if (!getBody()) {
    setRadius(radiusInPoints);
    return;
  }
  b2Fixture* fixture = addCircularFixtureToBody(radiusInPoints / GameEngine::getPixelsPerMeter());
  fixture->SetSensor(true);
  fixture->GetUserData().pointer = kFixtureTagSensor;
}

// A delayed shot neither moves nor hits until its delay has run out, and it starts moving in the
// frame after launch. A target takes precedence over walls touched in the same frame. A lifeTimer
// of 0 sets no limit.
void Projectile::update(float dt) {
  if (delayTimer > 0) {
    delayTimer -= dt;
    if (delayTimer < 0) {
      launch();
      delayTimer = 0;
    }
    return;
  }
  updatePosition(dt);
  if (LevelObject* target = findTarget()) {
    target->attackedBy(this);
    setRemoveOnUpdate(true);
  } else {
    updateContacts();
  }
  if (lifeTimer > 0) {
    lifeTimer -= dt;
    if (lifeTimer < 0) setRemoveOnUpdate(true);
  }
}

// With a length of 1, a speed of 300 and a frame of 1/60 second the shot advances 5 points. A body
// is moved through its transform, which Box2D forbids during a step, so this must run outside it.
void Projectile::updatePosition(float dt) {
  const rp::Point next = getPosition() + vector * (speed * dt);
  if (b2Body* own = getBody()) {
    const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
    own->SetTransform(b2Vec2(next.x / pixelsPerMeter, next.y / pixelsPerMeter), own->GetAngle());
  } else {
    setPosition(next);
  }
}

// The attacker, cannons and dead characters are passed over. Without anyTarget the tag must match
// too.
LevelObject* Projectile::findTarget() {
  LevelObject* found = getLevel()->objectAt(this, targetSolids);
  if (!found || found == attacker || found->getTag() == kTagCannon) return nullptr;
  if (!anyTarget && found->getTag() != targetTag) return nullptr;
  if (auto* character = dynamic_cast<Character*>(found); character && !character->isAlive()) return nullptr;
  return found;
}

void Projectile::updateContacts() {
  if (!getBody()) return;
  for (const b2ContactEdge* edge = getBody()->GetContactList(); edge; edge = edge->next) {
    // Box2D also lists pairs whose bounding boxes merely overlap, so touching has to be asked for.
    if (!edge->contact->IsEnabled() || !edge->contact->IsTouching()) continue;
    LevelObject* other = objectOf(edge->other);
    b2Fixture* first = edge->other->GetFixtureList();
    // A tile is a body without an object whose first fixture has the tile category; that first
    // fixture speaks for the whole body.
    const bool tile = !other && first && first->GetFilterData().categoryBits == kCategoryTile;
    const bool death = other && other != attacker && other->getIsDeath();
    const bool solid = other && first && first->GetUserData().pointer == kFixtureTagSolid;
    if (!tile && !death && !solid) continue;
    const bool destroy = isDestructor && other && other->getIsDestructible();
    playSound(destroy ? "destroy" : "hit", false);
    setRemoveOnUpdate(true);
    if (destroy) {
      other->removeFromLevel();
      const int cleared = getLevel()->removeTilesAt(other->getTileX(), other->getTileY(), blastRadius, false);
      // Destructible tiles are plain objects; their profile tells what they are.
      const KITProfile* blown = other->getProfile();
      getLevel()->getEvents().add(LevelEvents::Kind::kBlast, blown ? blown->name : other->className(), cleared);
    }
    // The first contact that counts ends the search, so one shot destroys at most one object here.
    return;
  }
}

// Shots cancel each other only if at least one is a destructor. A plain shot hands the contact to
// the destructor with the roles swapped, so the result does not depend on which of them is told
// first; two plain shots pass through each other.
void Projectile::beginContact(LevelObject* other, b2Contact* contact) {
  if (!other) return;
  if (isDestructor) {
    if (other->getTag() != kTagProjectile) return;
    playSound("hit", false);
    setRemoveOnUpdate(true);
    other->setRemoveOnUpdate(true);
  } else if (auto* projectile = dynamic_cast<Projectile*>(other); projectile && projectile->getIsDestructor()) {
    projectile->beginContact(this, contact);
  }
}

void Projectile::launch() { playSound("fire", false); }

void Projectile::onLevelComplete(bool) { setScale(0); }
