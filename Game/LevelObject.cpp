/*
 * Ties an engine node and its sprite to a Box2D body and to a profile of animations, sounds and
 * settings. The map dictionary decides whether the object is a plain trigger, pickup or death
 * area, with a static body and one box, or another kind that loads a profile by its own name.
 * Configuration has to come before the body, because the body's type and place depend on flags
 * read from the map. From then on the body leads and the node follows it, with metres turned into
 * pixels and counterclockwise radians into clockwise degrees. Requests made during a contact are
 * left as flags for a later update.
 */
#include "Game/LevelObject.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

#include "Game/CollisionCategories.h"
#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "engine/actions/CallFuncND.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/base/Value.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "kit/KITFrameName.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"

namespace {

constexpr float kDefaultDensity = 1.0f;
constexpr float kDefaultRestitution = 0.1f;
constexpr float kDefaultMass = 1.0f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
// Profiles that give no frame delay get 0.05 s; such animations play at 15 frames a second.
constexpr float kDefaultFrameDelay = 0.05f;
// A fifteenth of a second, put in place of the default delay by animate.
constexpr float kSlowedFrameDelay = 0.06666667f;
constexpr int kEllipseVertices = 16;
constexpr std::size_t kMaxImageNameLength = 63;
constexpr const char* kDestructibleProfile = "Destructible";

// Tests presence alone, so a key switches its feature on whatever its value. The dictionary must
// not be null here, unlike in text below.
bool has(const rp::Dictionary* properties, const char* key) { return properties->objectForKey(key) != nullptr; }

const rp::String* text(const rp::Dictionary* properties, const char* key) {
  return properties ? properties->objectForKeyAs<rp::String>(key) : nullptr;
}

// The position in the list plus one is the ePickupType value, so the names must keep the order of
// the enum: "pistol" at index 3 gives 4, kPickupPistol. An unknown name gives kPickupNone, and the
// object is then no pickup.
int pickupTypeNamed(const std::string& name) {
  static const char* const kNames[] = {"coin", "feather", "invincible", "pistol", "grenade"};
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
    if (name == kNames[i]) return i + 1;
  }
  return kPickupNone;
}

float pixelsPerMeter() { return GameEngine::getPixelsPerMeter(); }

// Image names come from content: they are formatted without printf and must fit the name
// buffer the images were always named for.
bool formatImageName(const char* format, int number, std::string& out) {
  std::optional<std::string> name = KITFormatFrameName(format, nullptr, number);
  if (!name || name->size() > kMaxImageNameLength) return false;
  out = std::move(*name);
  return true;
}

}  // namespace

LevelObject::LevelObject() {
  // The bounds start inverted, so the first fixture box merged by setCollisionBounds replaces both
  // corners whatever its coordinates.
  collisionBounds.lowerBound.Set(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  collisionBounds.upperBound.Set(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
}

LevelObject::~LevelObject() {
  LevelObject::stopSound();
  // The body pointer is null when none was made or after forgetBody, and then no world is touched.
  if (body) body->GetWorld()->DestroyBody(body);
  // The cleanup also ends the sprite's actions, whose callbacks from animate hold a bare pointer
  // to this object.
  if (sprite) sprite->removeFromParentAndCleanup(true);
}

const char* LevelObject::className() const { return "LevelObject"; }

float LevelObject::getProfileFloat(const std::string& key) const {
  float value = 0;
  if (profile) profile->getAttribute(key, &value);
  return value;
}

bool LevelObject::getProfileFlag(const std::string& key) const {
  bool value = false;
  if (profile) profile->getAttribute(key, &value);
  return value;
}

const char* LevelObject::getProfileName() { return className(); }

void LevelObject::update(float) {
  if (!isPlainObject()) updateContacts();
  // The state is flipped here and not in setActive, which may run while the world is stepping and
  // locked. Several requests before one update still lead to a single flip.
  if (pendingActiveToggle) {
    pendingActiveToggle = false;
    body->SetEnabled(!body->IsEnabled());
  }
}

void LevelObject::setProperties(rp::Dictionary* properties) {
  if (properties) {
    if (has(properties, "trigger")) isTrigger = true;
    if (has(properties, "death")) isDeath = true;
    // A destructible object is a death area as well, so it counts as plain and takes the static
    // body and the solid box.
    if (has(properties, "destructible")) isDeath = isDestructible = true;
    if (const rp::String* pickup = text(properties, "pickup")) pickupType = pickupTypeNamed(pickup->getText());
    // Only the bare pointer is kept, so the dictionary must live as long as attackedBy can read
    // it.
    if (isTrigger) mapProperties = properties;
    initPosition(properties);
  }
  if (!isPlainObject()) {
    const std::string name = getProfileName();
    // The plain name is tried first and the name with the sport's name appended second, so a
    // profile shared by all sports wins over a special one. If both fail, the profile stays null.
    if (!loadProfile(name) && !name.empty() && level) loadProfile(name + level->getSportName());
  } else if (isDestructible) {
    loadProfile(kDestructibleProfile);
  }
  addSprite();
  // A missing attribute reads as 0, which leaves the node's scale alone.
  if (const float scale = getProfileFloat("scale"); scale > 0) setScale(scale);
}

void LevelObject::initPosition(rp::Dictionary* properties) {
  const float x = floatValue(properties->objectForKey("x"));
  const float y = floatValue(properties->objectForKey("y"));
  width = floatValue(properties->objectForKey("width"));
  height = floatValue(properties->objectForKey("height"));
  tileX = static_cast<int>(intValue(properties->objectForKey("tileX")));
  tileY = static_cast<int>(intValue(properties->objectForKey("tileY")));
  // The map gives a corner and a size, while the node sits at the centre: x 100 with width 40
  // gives 120.
  setPosition(x + width / 2, y + height / 2);
  // During setProperties there is normally no body yet, and addFixturesToBody follows later. Once
  // the shared death body exists, a further dictionary adds its box at once.
  if (isDeath && body) {
    if (has(properties, "upsize") && LevelLayer::kDoUpsize) {
      level->removeTilesAt(tileX, tileY, 0, true);
    } else {
      addFixturesToBody();
    }
  }
  // Scaling comes after the centre is set, so the area grows or shrinks around the same middle:
  // width 40 with size 1.5 becomes 60.
  if (isDestructible) {
    if (const rp::String* size = text(properties, "size")) {
      width *= size->floatValue();
      height *= size->floatValue();
    }
  }
}

bool LevelObject::loadProfile(const std::string& name) {
  profile = KITProfile::profileWithName(name);
  return static_cast<bool>(profile);
}

void LevelObject::addSprite() {
  if (isDestructible && profile) {
    rp::Animation* idle = profile->animationForKey("idle", -1);
    sprite = rp::Sprite::createWithSpriteFrame(spriteFrameFromAnimation(idle, 0));
    addChild(sprite);
    animate("idle", 0, true, -1);
    const rp::Point position = getPosition();
    // The sprite is a child of this node, yet it gets the node's full position. That works out
    // because addFixturesToBody later moves a death area's node to the origin.
    sprite->setPosition(position.x + getProfileFloat("offsetX"), position.y + getProfileFloat("offsetY"));
    if (const float scale = getProfileFloat("spriteScale"); scale != 0) sprite->setScale(scale);
    return;
  }
  if (sprite && getProfileFlag("doubleSize") && !LevelLayer::kIsDoubleSize) {
    sprite->setScale(sprite->getScaleX() * 0.5f, sprite->getScaleY() * 0.5f);
  }
}

rp::Point LevelObject::calcFireOffset(rp::Point) { return {}; }

void LevelObject::animate(const char* name, int tag, bool loop, int index) {
  if (!profile || !sprite) return;
  rp::Animation* animation = profile->animationForKey(name, index);
  if (!animation) return;
  const auto frames = static_cast<float>(animation->getFrames()->count());
  rp::Animate* action = rp::Animate::create(animation);
  // Only animations at exactly the default delay are stretched: 6 frames last 0.4 s instead of 0.3
  // s. A delay set to another value in the profile is left as it is.
  if (animation->getDelayPerUnit() == kDefaultFrameDelay) action->setDuration(frames * kSlowedFrameDelay);
  // The switch is the animation name with "random" appended, such as "idlerandom".
  if (getProfileFlag(std::string(name) + "random")) action->setRandomMode(true);
  // The tag travels inside the pointer value itself; the callbacks must convert it back and not
  // dereference it.
  void* data = reinterpret_cast<void*>(static_cast<std::intptr_t>(tag));
  rp::Action* run = nullptr;
  if (loop) {
    auto* call = rp::CallFuncND::create([this](rp::Node* sender, void* value) { onAnimLoop(sender, value); }, data);
    // The callback sits inside the repeated sequence, so onAnimLoop runs after each pass, while
    // onAnimEnd below runs once at the end.
    run = rp::RepeatForever::create(rp::Sequence::create({action, call}));
  } else {
    auto* call = rp::CallFuncND::create([this](rp::Node* sender, void* value) { onAnimEnd(sender, value); }, data);
    run = rp::Sequence::create({action, call});
  }
  // The tag belongs on the outer action, the one the sprite runs, so that it can be found there by
  // tag. Actions already running under the same tag are not stopped here.
  run->setTag(tag);
  sprite->runAction(run);
}

void LevelObject::pointToward(rp::Point target) {
  if (sprite) sprite->setFlipX(target.x < getPositionX());
}

void LevelObject::updateBody() {
  if (!body) return;
  const b2Vec2 position = body->GetPosition();
  setPosition(position.x * pixelsPerMeter(), position.y * pixelsPerMeter());
  // Box2D turns counterclockwise in radians and the node clockwise in degrees, hence the sign: an
  // angle of pi/2 becomes -90.
  setRotation(-(body->GetAngle() * kDegreesPerRadian));
}

// Needs the flags from setProperties: death areas keep their body at the world origin, and plain
// objects become static. The user data leads from a body back to its object, which updateContacts
// and the ray cast rely on.
void LevelObject::addBodyToWorld(b2World* world) {
  b2BodyDef definition;
  definition.type = b2_dynamicBody;
  definition.fixedRotation = true;
  definition.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  if (!isDeath) definition.position.Set(getPositionX() / pixelsPerMeter(), getPositionY() / pixelsPerMeter());
  body = world->CreateBody(&definition);
  if (isPlainObject()) body->SetType(b2_staticBody);
}

void LevelObject::addFixturesToBody() {
  if (!isPlainObject()) return;
  b2Vec2 offset(0, 0);
  if (isDeath) {
    // The body stays at the origin, so the area's place goes into the fixture instead. At 32
    // pixels a metre, a centre at 120 pixels becomes an offset of 3.75 m. The node then returns to
    // the origin to agree with the body.
    offset.Set(getPositionX() / pixelsPerMeter(), getPositionY() / pixelsPerMeter());
    setPosition(0, 0);
  }
  // The box is given by half sizes: 40 pixels wide at 32 pixels a metre makes 0.625 m.
  b2Fixture* fixture = addRectangularFixtureToBody(width / pixelsPerMeter() / 2, height / pixelsPerMeter() / 2, &offset);
  if (isDeath) {
    fixture->GetUserData().pointer = kFixtureTagSolid;
  } else {
    fixture->SetSensor(true);
    fixture->GetUserData().pointer = kFixtureTagSensor;
  }
}

b2Fixture* LevelObject::addCircularFixtureToBody(float radiusInMeters, const b2Vec2* centre) {
  radius = radiusInMeters * pixelsPerMeter();
  b2CircleShape shape;
  shape.m_radius = radiusInMeters;
  if (centre) shape.m_p = *centre;
  return createFixture(&shape);
}

b2Fixture* LevelObject::addRectangularFixtureToBody(float halfWidth, float halfHeight, const b2Vec2* centre) {
  // A box has no single radius, so the mean of its half sizes stands in: 1 m and 0.5 m give 0.75
  // m, stored in pixels. With several fixtures, the last one added decides.
  radius = (halfWidth + halfHeight) / 2 * pixelsPerMeter();
  b2PolygonShape shape;
  if (centre) {
    shape.SetAsBox(halfWidth, halfHeight, *centre, 0);
  } else {
    shape.SetAsBox(halfWidth, halfHeight);
  }
  return createFixture(&shape);
}

b2Fixture* LevelObject::addEllipseFixtureToBody(float halfWidth, float halfHeight, const b2Vec2* centre) {
  radius = (halfWidth + halfHeight) / 2 * pixelsPerMeter();
  const b2Vec2 middle = centre ? *centre : b2Vec2(0, 0);
  b2Vec2 vertices[kEllipseVertices];
  for (int i = 0; i < kEllipseVertices; ++i) {
    // Vertices start at the top and run counterclockwise in steps of 22.5 degrees; vertex 4 is the
    // left end. The divisor 8 is half of kEllipseVertices, and the two must change together.
    const float theta = 2 * std::numbers::pi_v<float> - static_cast<float>(i) * std::numbers::pi_v<float> / 8;
    vertices[i].Set(middle.x + halfWidth * std::sin(theta), middle.y + halfHeight * std::cos(theta));
  }
  b2PolygonShape shape;
  shape.Set(vertices, kEllipseVertices);
  return createFixture(&shape);
}

b2Fixture* LevelObject::createFixture(b2Shape* shape) {
  b2FixtureDef definition;
  definition.shape = shape;
  definition.density = kDefaultDensity;
  definition.friction = kLevelObjectFriction;
  definition.restitution = kDefaultRestitution;
  definition.filter.categoryBits = kCategoryObject;
  definition.filter.maskBits = kMaskAll;
  definition.filter.groupIndex = 0;
  b2Fixture* fixture = body->CreateFixture(&definition);
  // Adding a fixture with density makes Box2D recompute the mass from the shapes. This sets it
  // back to 1, so extra fixtures do not make the object heavier.
  setMass(kDefaultMass);
  return fixture;
}

void LevelObject::setMass(float mass) {
  b2MassData data;
  data.mass = mass;
  data.center = body->GetLocalCenter();
  // Without rotational inertia a torque cannot turn the body. An object that should turn has to
  // call ResetMassData after its fixtures are made, as Pilot does.
  data.I = 0;
  body->SetMassData(&data);
}

void LevelObject::setDensity(float density) {
  // Box2D does not update the mass by itself here; new densities count from the next
  // ResetMassData.
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) fixture->SetDensity(density);
}

void LevelObject::setFriction(float friction) {
  // Contacts that already exist keep the friction they were mixed with; the new value counts for
  // later ones.
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) fixture->SetFriction(friction);
}

void LevelObject::setRestitution(float restitution) {
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    fixture->SetRestitution(restitution);
  }
}

void LevelObject::setVelocity(rp::Point velocity) {
  if (body) body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

rp::Point LevelObject::getVelocity() {
  if (!body) return {};
  const b2Vec2 velocity = body->GetLinearVelocity();
  return {velocity.x, velocity.y};
}

void LevelObject::applyImpulse(rp::Point impulse) {
  // Applied at the centre of mass, the impulse changes the speed but adds no spin.
  if (body) body->ApplyLinearImpulse(b2Vec2(impulse.x, impulse.y), body->GetWorldCenter(), true);
}

bool LevelObject::isSolid() {
  // Box2D puts new fixtures at the head of the list, so the head is the newest one.
  const b2Fixture* newest = body ? body->GetFixtureList() : nullptr;
  return newest && !newest->IsSensor() && newest->GetFilterData().categoryBits != kCategoryGhost;
}

void LevelObject::setIsSolid(bool solid) {
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    b2Filter filter = fixture->GetFilterData();
    filter.categoryBits = solid ? kCategoryObject : kCategoryGhost;
    filter.maskBits = solid ? kMaskAll : kMaskGhost;
    fixture->SetFilterData(filter);
  }
}

void LevelObject::setCollisionBounds() {
  if (!body) return;
  const b2Vec2 position = body->GetPosition();
  const float angle = body->GetAngle();
  // With the body moved to the origin at its own angle, the boxes come out relative to the body.
  // They are merged into earlier results, so a repeated call can widen the bounds but not shrink
  // them. The last line must put the body back.
  body->SetTransform(b2Vec2(0, 0), angle);
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
      b2AABB box;
      fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
      collisionBounds.lowerBound = b2Min(collisionBounds.lowerBound, box.lowerBound);
      collisionBounds.upperBound = b2Max(collisionBounds.upperBound, box.upperBound);
    }
  }
  body->SetTransform(position, angle);
}

// Meaningful only once setCollisionBounds has merged a fixture; before that the corners are still
// inverted.
float LevelObject::getCollisionWidth() const { return collisionBounds.upperBound.x - collisionBounds.lowerBound.x; }

float LevelObject::getCollisionHeight() const { return collisionBounds.upperBound.y - collisionBounds.lowerBound.y; }

void LevelObject::updateContacts() {
  // An object without a sprite has no size to tell its sides by; every contact then counts on
  // every side it lies to.
  const float threshold = sprite ? sprite->boundingBox().size.height / pixelsPerMeter() * 0.25f : 0.0f;
  contactBelow = contactAbove = contactSide = false;
  if (!body) return;
  for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
    const b2Contact* contact = edge->contact;
    // The list also holds pairs whose bounding boxes merely overlap, so touching has to be
    // checked.
    if (!contact->IsEnabled() || !contact->IsTouching()) continue;
    auto* other = reinterpret_cast<LevelObject*>(edge->other->GetUserData().pointer);
    // Sensors and ghosts give no support. A body without an owning object counts as solid.
    if (other && !other->isSolid()) continue;
    const b2Vec2 offset = edge->other->GetPosition() - body->GetPosition();
    // Sides are judged by the distance between body centres. With a threshold of 0.5 m, an offset
    // of (0.3, -1) counts as below only, while (0.8, -0.8) counts as below and side at once.
    if (std::fabs(offset.x) > threshold) contactSide = true;
    if (offset.y > threshold) contactAbove = true;
    if (offset.y < -threshold) contactBelow = true;
  }
}

void LevelObject::beginContact(LevelObject* other, b2Contact* contact) {
  // Passing the contact on only to an object that is no trigger keeps two triggers from handing it
  // back and forth without end.
  if (isTrigger && other && !other->getIsTrigger()) other->beginContact(this, contact);
}

bool LevelObject::attackedBy(LevelObject*) {
  const rp::String* kind = text(mapProperties, "trigger");
  // Without map properties `kind` is null too, so has() below gets a real dictionary. A missing
  // "message" shows an empty text and still counts as handled.
  if (!kind || kind->getText() != "message") return false;
  const rp::String* message = text(mapProperties, "message");
  LevelLayer::Instance()->setMessage(message ? message->getText() : std::string(), has(mapProperties, "pause"));
  return true;
}

int LevelObject::playSound(const std::string& name, bool loop) {
  // The old loop ends even if the new one then fails to start or there is no profile. One-shot ids
  // are returned but not kept, so stopSound cannot end those sounds.
  if (loop) stopSound();
  if (!profile) return -1;
  const int id = profile->playSoundEffect(name, loop);
  if (loop && id >= 0) soundId = id;
  return id;
}

void LevelObject::stopSound() {
  if (soundId < 0) return;
  rp::AudioEngine::shared().stopEffect(static_cast<unsigned>(soundId));
  soundId = -1;
}

void LevelObject::sfxHack() {
  if (profile) profile->playSounds();
}

void LevelObject::removeFromLevel() { removeOnUpdate = true; }

void LevelObject::destroyFixtureByTag(int tag) {
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    if (fixture->GetUserData().pointer == static_cast<std::uintptr_t>(tag)) {
      body->DestroyFixture(fixture);
      // Leaving at once matters, because the destroyed fixture can no longer lead to the next.
      // Only the newest fixture with the tag goes.
      return;
    }
  }
}

// In squared pixels, so a limit must be squared before comparing.
float LevelObject::distanceSQ(rp::Point point) {
  const float dx = point.x - getPositionX();
  const float dy = point.y - getPositionY();
  return dx * dx + dy * dy;
}

void LevelObject::onLevelComplete(bool) {}

void LevelObject::onScore() { playSound("score", false); }

void LevelObject::onAnimLoop(rp::Node*, void*) {}

void LevelObject::onAnimEnd(rp::Node*, void*) {}

void LevelObject::setActive(bool active) {
  if (body && body->IsEnabled() != active) pendingActiveToggle = true;
}

float LevelObject::getAngle(bool normalise) const {
  // The sign turns Box2D's counterclockwise angle into clockwise degrees. Normalising takes 450 to
  // 90, while both 180 and -180 stay as they are.
  float degrees = -(body->GetAngle() * kDegreesPerRadian);
  if (normalise) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
  }
  return degrees;
}

// Moves the body directly and leaves its spin as it was. Box2D does not allow this during a step.
void LevelObject::setAngle(float degrees) { body->SetTransform(body->GetPosition(), -degrees * kRadiansPerDegree); }

float LevelObject::RayCastCallback::ReportFixture(b2Fixture* hit, const b2Vec2& at, const b2Vec2& surfaceNormal,
                                                   float hitFraction) {
  // Returning -1 makes Box2D skip this fixture and go on.
  if (reinterpret_cast<LevelObject*>(hit->GetBody()->GetUserData().pointer) == owner) return -1;
  fixture = hit;
  point = at;
  normal = surfaceNormal;
  fraction = hitFraction;
  // Returning 0 ends the cast at this hit, which need not be the one nearest to the start.
  return 0;
}

bool LevelObject::RayCast(const b2Vec2& start, const b2Vec2& end, b2Vec2* hitPoint) {
  RayCastCallback callback(this);
  body->GetWorld()->RayCast(&callback, start, end);
  // On a miss `hitPoint` is left untouched.
  if (!callback.fixture) return false;
  const bool ownFixture = reinterpret_cast<LevelObject*>(callback.fixture->GetBody()->GetUserData().pointer) == this;
  contentAssert(!ownFixture, "Raycast hit private fixture!");
  if (hitPoint) *hitPoint = callback.point;
  return true;
}

bool LevelObject::getIsOnScreen() const {
  rp::Point lower;
  rp::Point upper;
  level->getViewWindow(lower, upper);
  const rp::Point position = getPosition();
  // Treats the object as a square of half side `radius` around its node, in pixels, so partly
  // visible objects count.
  return lower.x < position.x + radius && upper.x > position.x - radius && lower.y < position.y + radius &&
         position.y - radius < upper.y;
}

float LevelObject::getSpriteRotation() const { return sprite ? sprite->getRotation() : 0.0f; }

rp::Sprite* LevelObject::createAnimatedSprite(const char* format, float delay, int z, bool toObjectLayer, bool random) {
  const bool numbered = std::strchr(format, '%') != nullptr;
  rp::Animation* animation = rp::Animation::create(delay);
  std::string name;
  // Loading stops at the first number that is missing or whose name is too long: with images 1, 2
  // and 4, only 1 and 2 are used.
  for (int i = 1; formatImageName(format, i, name) && animation->addSpriteFrameWithFileName(name); ++i) {
    if (!numbered) break;
  }
  if (animation->getTotalDelayUnits() == 0) return nullptr;
  rp::Sprite* animated = rp::Sprite::createWithSpriteFrame(spriteFrameFromAnimation(animation, 0));
  if (toObjectLayer) {
    // In the object layer the sprite stays where the object is now; as a child it moves along with
    // the object.
    level->getObjectLayer()->addChild(animated, z);
    animated->setPosition(getPosition());
  } else {
    addChild(animated, z);
  }
  if (!numbered) return animated;
  rp::Animate* action = rp::Animate::create(animation);
  action->setRandomMode(random);
  animated->runAction(rp::RepeatForever::create(action));
  return animated;
}
