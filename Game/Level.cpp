/*
 * Builds a playable level from a tile map and runs it. Construction creates backgrounds, a physics
 * world, tile bodies and game objects; a scheduled update then advances physics in fixed steps,
 * updates objects, moves the camera and, in endless levels, places obstacles ahead. Objects join
 * and leave the object layer through queues, so a physics step or a pass over the layer is not
 * disturbed by its own side effects. Touch handlers record state which polling methods later
 * consume. Completion stops camera and obstacle work, stores results and waits for a tap.
 */
#include "Game/Level.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "Game/Chest.h"
#include "Game/CollisionCategories.h"
#include "Game/Cycler.h"
#include "Game/Enemy.h"
#include "Game/Flier.h"
#include "Game/Hoop.h"
#include "Game/Jumper.h"
#include "Game/LevelObject.h"
#include "Game/Obstacle.h"
#include "Game/Pilot.h"
#include "Game/Player.h"
#include "Game/Racer.h"
#include "Game/Runner.h"
#include "Game/Shooter.h"
#include "Game/Target.h"
#include "Game/Terrain/Terrain.h"
#include "Game/Warrior.h"
#include "Game/GameEngine.h"
#include "Game/LevelLayer.h"
#include "Game/SpriteAutoScale.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/base/Value.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "engine/text/LabelBMFont.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "kit/KITApp.h"
#include "kit/KITContentError.h"
#include "kit/KITSupport.h"

namespace {

constexpr int kBackgroundKind = 1;
constexpr int kTerrainKind = 2;
constexpr int kBackgroundZ = -2;
constexpr int kTileMapZ = 0;
constexpr int kTerrainZ = 1;
constexpr int kObjectLayerZ = 10;
constexpr int kStartupFrames = 2;
constexpr float kUpdateInterval = 1.0f / 60;
constexpr float kFullscreenAnimDelay = 0.15f;
constexpr const char* kJpgExtension = ".jpg";
constexpr const char* kPngExtension = ".png";
// This is the float 1/60 widened to double, so the time taken from the accumulator equals the time
// each Step call simulates.
constexpr double kPhysicsStep = 0.01666666753590107;
constexpr float kPhysicsStepFloat = 1.0f / 60;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 1;
constexpr float kLongestFrame = 1.0f / 3;
// A stalled frame counts as one step's worth, so a stall never sets off a burst of catch-up steps.
constexpr float kStalledFrame = 0.016667668f;
constexpr double kCompleteTapDelay = 0.5;
constexpr float kFirstObstacleTiles = 12;
constexpr float kTargetHeightMeters = 2.5f;
constexpr int kMaxScoreInfo = 0;
constexpr int kLastScoreInfo = 1;
constexpr int kTreeCountInfo = 2;
constexpr rp::Color3B kScoreColor{255, 0, 0};
constexpr float kScoreLabelScale = 1.25f;
constexpr int kScoreLabelZ = 999;
constexpr float kScoreLabelHeight = 0.4f;
constexpr float kDefaultLeadX = 0.3f;
constexpr float kDefaultLeadY = 0.15f;
constexpr float kRunLeadY = 0.2f;
constexpr float kCrossFadeSeconds = 1.5f;
constexpr float kScrollPeriodFrames = 60;
constexpr float kScrollJump = 0.6f;
constexpr float kTapThreshold = 10;
constexpr double kLongPressMilliseconds = 200;

// A tile with this mask can collide only with fixtures of the dragon category. The same value lets
// fixtureAt recognise wall tiles and pass over them.
constexpr std::uint16_t kMaskWall = kCategoryDragon;
constexpr float kTileDensity = 1.0f;
constexpr float kTileFriction = 0.3f;

// Presence alone counts: a property whose text is "false" or empty still reads as set. A null
// dictionary has no properties.
bool hasProperty(const rp::Dictionary* properties, const char* key) {
  return properties && properties->objectForKey(key) != nullptr;
}

bool hasNonEmptyString(const rp::Dictionary* properties, const char* key) {
  if (!properties) return false;
  const auto* value = properties->objectForKeyAs<rp::String>(key);
  return value && !value->getText().empty();
}

void setString(rp::Dictionary* properties, const char* key, std::string text) {
  properties->setObject(rp::String::create(std::move(text)), key);
}

// The text printf's "%f" makes, which to_chars promises digit for digit, without printf's cost:
// every pickup and death tile of a map gets four of them.
std::string fixedText(float value) {
  // The largest float has 39 digits before the point; with a sign, the point and six decimals that
  // makes 47 characters, so the buffer suffices and the error code needs no check.
  char text[64];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
  return std::string(text, written.ptr);
}

rp::Point tileCoord(int column, int row) { return {static_cast<float>(column), static_cast<float>(row)}; }

// Triangle tiles are drawn with a rising slope and flipped in the map editor to face other ways;
// the body follows the picture.
float triangleAngle(std::uint32_t flags) {
  // For a square tile a mirrored triangle equals a rotated one. The right angle sits at the lower
  // right when unflipped; a horizontal flip moves it to the lower left, which is a quarter turn
  // clockwise, hence the negative angle.
  const bool horizontal = (flags & rp::kTMXTileHorizontalFlag) != 0;
  const bool vertical = (flags & rp::kTMXTileVerticalFlag) != 0;
  if (horizontal && vertical) return std::numbers::pi_v<float>;
  if (horizontal) return -std::numbers::pi_v<float> / 2;
  if (vertical) return std::numbers::pi_v<float> / 2;
  return 0;
}

// Tile bodies are created without user data and give null here, which is how the contact code
// tells them from objects. The pointer stored in a body must be a LevelObject pointer, since the
// cast back makes no adjustment.
LevelObject* objectOf(b2Body* body) { return reinterpret_cast<LevelObject*>(body->GetUserData().pointer); }

LevelObject* objectOf(b2Fixture* fixture) { return objectOf(fixture->GetBody()); }

Player* newPlayer(eSport sport) {
  switch (sport) {
    case kSportRun:
      return new Runner();
    case kSportCycle:
      return new Cycler();
    case kSportFly:
      return new Flier();
    case kSportShoot:
      return new Shooter();
    case kSportJump:
      return new Jumper();
    case kSportPilot:
      return new Pilot();
    case kSportWarrior:
      return new Warrior();
    case kSportRacer:
      return new Racer();
    // These have no class of their own in this switch and end up as a plain Player.
    case kSportSki:
    case kSportUnknown:
      break;
  }
  return new Player();
}

// Whoever reads a content error must know which map to open; a reader error names it already.
std::string namingTheMap(const char* path, const std::string& message) {
  const std::string map = path ? path : "";
  if (map.empty() || message.find(map) != std::string::npos) return message;
  return map + ": " + message;
}

const char* backgroundMissing(const std::string& name) {
  return stringWithFormat("ERROR! Background '%s' not found.", name.c_str());
}

}  // namespace

// Indexed by eSport: setSport casts the matching index straight to the enum, so the order here
// must follow the enum's. The last name is for display and is not matched by setSport.
const char* const Level::kSportNames[kSportUnknown + 1] = {"Run",  "Cycle",   "Fly",   "Shoot", "Jump",
                                                           "Pilot", "Warrior", "Racer", "Ski",   "unknown"};

const char* const Level::kScoreSfx = "checkpoint.wav";
// Counted in tiles. At zero updateObstacles returns without placing anything.
std::int32_t Level::kObstacleSpacing = 0;
// -1 means not set and lies outside both clamping ranges in build, so it cannot be mistaken for a
// real offset. Being static, these values are shared by all levels and outlive each of them.
float Level::sPlayerOffsetX = -1;
float Level::sPlayerOffsetY = -1;

Level::Level(const char* path) {
  // C++ does not run the destructor of an object whose constructor throws, so both handlers call
  // teardown themselves before passing the error on.
  try {
    build(path);
  } catch (const KITContentError& error) {
    // The objects made so far own bodies of this world and must go before it.
    teardown();
    throw KITContentError(namingTheMap(path, error.what()));
  } catch (...) {
    teardown();
    throw;
  }
}

// The order of the steps matters. Map properties come first because the camera, the world's
// gravity and the player's class depend on them; the world must exist before tiles and objects get
// bodies, and the object layer before objects are moved into it.
void Level::build(const char* path) {
  const rp::Size window = rp::Director::shared()->getWinSize();
  const float layerScale = LevelLayer::Instance()->getScale();

  background = makeBackground(path, 0);
  background->setPosition(window.width / 2, window.height / 2);
  // The inverse cancels the layer's scale: at a layer scale of 2 the background gets 0.5.
  background->setScale(1 / layerScale);
  addChild(background, kBackgroundZ);

  background2 = makeBackground(path, 1);
  if (background2) {
    addChild(background2, kBackgroundZ);
    // It waits fully transparent until crossFade raises it.
    background2->setOpacity(0);
  }

  std::string error;
  tileMap = rp::TMXTiledMap::create(path ? path : "", &error);
  contentAssert(tileMap != nullptr, error);
  addChild(tileMap, kTileMapZ);
  const rp::Size tiles = tileMap->getMapSize();
  const rp::Size tile = tileMap->getTileSize();
  levelSize = rp::Size(tiles.width * tile.width, tiles.height * tile.height);

  parseMapProperties();
  contentAssert(sport != kSportUnknown, "ERROR! No 'sport' property present in map tmx.");

  levelSizeInPoints = levelSize;
  // With retina enabled the map is measured in pixels, two to a point, so a level 4096 wide is
  // 2048 points.
  if (KITApp::isRetinaEnabled()) levelSizeInPoints = rp::Size(levelSize.width / 2, levelSize.height / 2);

  LevelLayer* layer = LevelLayer::Instance();
  // The offsets are fractions of the window. Horizontally 0.7 is cut to 0.5, while the vertical
  // one may also be negative.
  if (const rp::String* x = layer->getAttributeString("playerOffsetX", -1)) {
    sPlayerOffsetX = std::clamp(x->floatValue(), 0.0f, 0.5f);
  }
  if (const rp::String* y = layer->getAttributeString("playerOffsetY", -1)) {
    sPlayerOffsetY = std::clamp(y->floatValue(), -0.5f, 0.5f);
  }
  // This must follow the reading of the offsets and of the map's borders, endless and fixed camera
  // settings, all of which it uses.
  setupCamera();

  objectLayer = rp::RefPtr<rp::Layer>::adopt(new rp::Layer());
  addChild(objectLayer.get(), kObjectLayerZ);

  createPhysicalWorld();
  prepareLayers();
  Obstacle::reset();
  addScoreFont();
  // The points were collected by createTerrain during prepareLayers, so this test has to come
  // after it.
  if (terrainPointCount > 0) {
    const rp::String* texture = LevelLayer::Instance()->getAssetName(path, kTerrainKind, 0);
    terrain = rp::RefPtr<Terrain>::adopt(new Terrain(this, texture ? texture->getText().c_str() : nullptr));
    addChild(terrain.get(), kTerrainZ);
  }
  createObjects(path);
  contentAssert(player != nullptr, "Player is null");

  // Scale zero hides the level until update has counted startupFrames down; paused updates do not
  // count.
  setScale(0);
  startupFrames = kStartupFrames;
  if (sport == kSportFly) rp::AudioEngine::shared().preloadEffect(kScoreSfx);
  // Scheduled as the last step, so a build that stops with an error has not yet registered for
  // updates.
  schedule(&Level::update, kUpdateInterval);
}

Level::~Level() { teardown(); }

// Deleting the world frees its bodies, while an object may live on through a reference held
// elsewhere. Each object is therefore told to forget its body first, so that it cannot touch freed
// memory later.
void Level::WorldDeleter::operator()(b2World* world) const {
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    if (LevelObject* object = objectOf(body)) object->forgetBody();
  }
  delete world;
}

// Serves both the destructor and a constructor that failed halfway, so each step must cope with
// members that were not created yet.
void Level::teardown() {
  objectsToAdd.clear();
  objectsToRemove.clear();
  const auto remove = [this](rp::Node* child) {
    if (child) removeChild(child, true);
  };
  remove(background);
  remove(background2);
  remove(objectLayer.get());
  remove(tileMap);
  remove(terrain.get());
  background = background2 = nullptr;
  tileMap = nullptr;
  player = nullptr;
  deathObject = nullptr;
  objectLayer.reset();
  terrain.reset();
  // The world goes last, so objects destroyed above can still reach it. Those that survive lose
  // their body pointers through the deleter.
  world.reset();
}

// Tries a frame animation first, then a single scaled picture. The second background may be left
// unnamed, but once named it has to load, or the level fails just as it does for the first.
rp::Sprite* Level::makeBackground(const char* path, int index) {
  const rp::String* asset = LevelLayer::Instance()->getAssetName(path, kBackgroundKind, index);
  if (!asset) {
    // Only the second background is optional.
    contentAssert(index != 0, backgroundMissing(""));
    return nullptr;
  }
  const std::string name = asset->getText();
  rp::Sprite* sprite = addFullscreenAnim(name.c_str());
  if (!sprite) sprite = SpriteAutoScale::create(name);
  // Backgrounds were once shipped as PNG under the same name, so the first one is looked for there too.
  if (!sprite && index == 0) {
    if (const std::size_t at = name.find(kJpgExtension); at != std::string::npos) {
      // "sky.jpg" is retried as "sky.png"; anything after the old extension is dropped.
      sprite = SpriteAutoScale::create(name.substr(0, at) + kPngExtension);
    }
  }
  contentAssert(sprite != nullptr, backgroundMissing(name));
  return sprite;
}

// Without a player this inverts the camera formula to find where the player would stand. With the
// view centred on 800, a window 1000 wide and an offset of 0.3, the result is 500.
float Level::terrainFocus() const {
  if (player) return player->getPositionX();
  const float window = rp::Director::shared()->getWinSize().width;
  return (viewMin.x + viewMax.x) / 2 - playerOffset.x * window;
}

void Level::parseMapProperties() {
  const rp::Dictionary* properties = tileMap->getProperties();
  // The branches must not depend on each other, because the order comes from the dictionary and
  // not from the map's author. Values that are not strings and unknown keys are passed over.
  for (const auto& [key, value] : *properties) {
    const auto* text = rp::as<rp::String>(value.get());
    if (!text) continue;
    if (key == "sport") {
      setSport(text);
    } else if (key == "gravity") {
      gravity = text->floatValue();
      // Box2D cannot step a world whose gravity is not a number: its time of impact never settles.
      contentAssert(std::isfinite(gravity), stringWithFormat("ERROR! Map property 'gravity' is '%s', not a finite number.",
                                                             text->getText().c_str()));
    } else if (key == "endless") {
      isEndless = text->boolValue();
    } else if (key == "fixedCamera") {
      fixedCamera = text->boolValue();
    } else if (key == "makeTargets") {
      hasTargets = text->boolValue();
    } else if (key == "scrolling") {
      scrolling = text->boolValue();
      if (scrolling) setupScroll();
    } else if (key == "borderTop") {
      borderTop = text->intValue();
    } else if (key == "borderBottom") {
      borderBottom = text->intValue();
    } else if (key == "music") {
      rp::AudioEngine::shared().playBackgroundMusic(text->getText(), false);
    } else if (key == "color") {
      // "255,128,0" sets all three channels. With fewer than three parts the colour stays as it
      // was, further parts are ignored, and values wrap to a byte, so 256 becomes 0.
      std::vector<std::string> parts;
      split(text->getText(), ',', parts);
      if (parts.size() >= 3) {
        color.r = static_cast<std::uint8_t>(rp::String(parts[0]).intValue());
        color.g = static_cast<std::uint8_t>(rp::String(parts[1]).intValue());
        color.b = static_cast<std::uint8_t>(rp::String(parts[2]).intValue());
      }
    }
  }
}

// The match is exact and case-sensitive. A name that matches nothing leaves sport unchanged, and
// build then rejects the map if it is still unknown.
void Level::setSport(const rp::String* name) {
  if (!name) return;
  for (int i = 0; i < kSportUnknown; ++i) {
    if (name->getText() == kSportNames[i]) {
      sport = static_cast<eSport>(i);
      return;
    }
  }
}

const char* Level::getSportName() const { return kSportNames[sport]; }


// The name is either a key to an attribute entry holding the file pattern or the pattern itself.
// The first '*' is replaced by the digits 0 to 9; a pattern without one gives null, which
// makeBackground takes as a plain picture.
rp::Sprite* Level::addFullscreenAnim(const char* name) {
  if (!name) return nullptr;
  LevelLayer* layer = LevelLayer::Instance();
  std::string pattern = name;
  float delay = kFullscreenAnimDelay;
  bool random = true;
  if (const rp::String* file = layer->getDictionaryAttribute(name, "filename")) {
    pattern = file->getText();
    // A delay of zero or less would make the animation's duration zero; the default stands then.
    if (const rp::String* frameDelay = layer->getDictionaryAttribute(name, "delay"); frameDelay && frameDelay->floatValue() > 0) {
      delay = frameDelay->floatValue();
    }
    if (const rp::String* randomFrames = layer->getDictionaryAttribute(name, "random")) random = randomFrames->boolValue();
  }
  const std::size_t star = pattern.find('*');
  if (star == std::string::npos) return nullptr;

  auto withDigit = [&pattern, star](int digit) {
    std::string file = pattern;
    file[star] = static_cast<char>('0' + digit);
    return file;
  };
  rp::Animation* animation = rp::Animation::create(delay);
  // Numbering must start at 0 and have no gaps, because the loop ends at the first file that
  // cannot be added: with 0, 1 and 3 present, two frames are used.
  for (int digit = 0; digit <= 9 && animation->addSpriteFrameWithFileName(withDigit(digit)); ++digit) {
  }
  if (animation->getFrames()->empty()) return nullptr;

  SpriteAutoScale* sprite = SpriteAutoScale::create(withDigit(0));
  if (!sprite) return nullptr;
  rp::Animate* animate = rp::Animate::create(animation);
  animate->setRandomMode(random);
  rp::Action* forever = rp::RepeatForever::create(animate);
  forever->setTag(kFullscreenAnimTag);
  sprite->runAction(forever);
  return sprite;
}

// Physics and objects advance first, so the camera, obstacles, scrolling and terrain below work
// from the positions of the frame's last step.
void Level::update(float dt) {
  events.setFrame(++updateCount);
  // A touch resumes the level and is not consumed, so it can go on to act as a tap or swipe. Time
  // spent paused is not accumulated, which avoids catching up afterwards.
  if (isPaused) {
    if (isTouched) pause(false);
    return;
  }
  // The replacement is slightly longer than a step because the loop below needs strictly more than
  // one step's time to run, even when the accumulator was empty.
  if (dt > kLongestFrame) dt = kStalledFrame;
  timeAccumulator += dt;
  // Time left over is kept for later frames: starting from zero, a frame of 0.04 seconds runs two
  // steps and leaves about 0.0067.
  while (timeAccumulator > kPhysicsStep) {
    timeAccumulator -= kPhysicsStep;
    world->Step(kPhysicsStepFloat, kVelocityIterations, kPositionIterations);
    // Contact callbacks may add objects while the world is locked. They get their bodies here,
    // before updateObjects moves them into the layer.
    setUpDeferredObjects();
    updateObjects(kPhysicsStepFloat);
  }
  if (!isComplete) {
    updateCameraPos();
    if (isEndless) updateObstacles();
    if (scrolling) updateScroll();
    if (terrain) terrain->updateViewOffset(terrainFocus());
  }
  // The delay keeps a tap meant for the game from leaving the level the moment it ends.
  if (isComplete && KITApp::getCurrentTimeInSeconds() - completeTime > kCompleteTapDelay) {
    rp::Point touch;
    if (takeTouchPosition(touch)) onCompleteTap();
  }
  if (startupFrames > 0 && --startupFrames == 0) setScale(1.0f);
}

// Box2D calls this during a step, when bodies can be neither created nor destroyed. One side at
// most is told of a contact: a player comes first, then fixture A's object if it is a projectile,
// otherwise fixture B's object.
void Level::BeginContact(b2Contact* contact) {
  if (!contact->IsTouching()) return;
  LevelObject* a = objectOf(contact->GetFixtureA());
  LevelObject* b = objectOf(contact->GetFixtureB());
  Player* playerA = dynamic_cast<Player*>(a);
  Player* contactPlayer = playerA ? playerA : dynamic_cast<Player*>(b);
  if (a && b) {
    if (contactPlayer) {
      contactPlayer->beginContact(contactPlayer == playerA ? b : a, contact);
    } else if (a->getTag() == kTagProjectile) {
      a->beginContact(b, contact);
    } else {
      b->beginContact(a, contact);
    }
  } else if (contactPlayer) {
    contactPlayer->beginContact(contact);
  }
}

// Only a player hears of the end of a contact. Box2D also reports it when a touching body is
// destroyed, so this can run outside a step.
void Level::EndContact(b2Contact* contact) {
  Player* contactPlayer = dynamic_cast<Player*>(objectOf(contact->GetFixtureA()));
  if (!contactPlayer) contactPlayer = dynamic_cast<Player*>(objectOf(contact->GetFixtureB()));
  if (contactPlayer) contactPlayer->endContact(contact);
}

void Level::completeLevel(bool success) {
  // The first result stands. The flag is set before the objects are notified, so an object that
  // answers by completing the level again returns here.
  if (isComplete) return;
  isComplete = true;
  isCompleteSuccess = success;
  events.add(LevelEvents::Kind::kComplete, success ? "success" : "fail");
  completeTime = KITApp::getCurrentTimeInSeconds();
  objectsOnLevelComplete(success);
  // A failed level does not fade, and neither does one without a second background. The layer is
  // told whether a fade is already running.
  const bool fading = success && crossFade();
  LevelLayer::Instance()->onLevelComplete(success, !fading);
  rp::SettingsStore& store = rp::SettingsStore::shared();
  store.setIntegerForKey(LevelLayer::kInfoKeyNames[kLastScoreInfo], getScore());
  store.setIntegerForKey(LevelLayer::kInfoKeyNames[kTreeCountInfo], Obstacle::getMetric(2));
  store.flush();
  // A touch left over from play would otherwise be taken as the completion tap as soon as the
  // delay has passed.
  cancelTouch();
  if (scoreLabel) {
    removeChild(scoreLabel, true);
    scoreLabel = nullptr;
  }
}

void Level::onCompleteTap() {
  // Both ways out destroy this level; it must outlive the frame that is still running it.
  retain();
  autorelease();
  cancelTouch();
  if (LevelLayer::isCurrentLevelExit()) {
    LevelLayer::Instance()->keyBackClicked();
  } else {
    // Replaces this level: nothing of it may be used after this call.
    LevelLayer::Instance()->replayLevel();
  }
}

void Level::onPickup(LevelObject* object) {
  // The object carries the cell it was made from, so its picture disappears from the map together
  // with it.
  if (pickupsLayer) pickupsLayer->removeTileAt(tileCoord(object->getTileX(), object->getTileY()));
  object->removeFromLevel();
}

// Keeps a row of obstacles reaching beyond the right of the view and lets go of those left behind.
// The furthest known obstacle is the starting point for new ones, so spacing carries on from frame
// to frame.
void Level::updateObstacles() {
  const float tileWidth = tileMap->getTileSize().width;
  const float start = kFirstObstacleTiles * tileWidth;
  const float step = static_cast<float>(kObstacleSpacing) * tileWidth;
  // Without a spacing from the app profile the generator has nothing to place.
  if (step <= 0 || !player) return;
  const float windowWidth = rp::Director::shared()->getWinSize().width;
  const float x = player->getPositionX();
  const float lead = playerOffset.x;
  float last = step;
  for (const auto& child : objectLayer->getChildren()) {
    auto* obstacle = dynamic_cast<Obstacle*>(child.get());
    if (!obstacle) continue;
    last = std::max(last, obstacle->getPositionX());
    // With a lead of 0.3, a window 1000 wide and the player at 1500, the limit is 1200: an
    // obstacle at 1190 goes and one at 1210 stays.
    if (x - lead * windowWidth > obstacle->getPositionX()) {
      // It stays in the layer until the next object update, and may be found behind again first.
      if (!obstacle->getRemoveOnUpdate()) events.countObstacle(LevelEvents::ObstacleStage::kRemoved);
      obstacle->handleOffscreen();
    }
  }
  // Obstacles placed since the last object update are still waiting to join the layer; without
  // them a frame that ran no physics step would place the same obstacles again.
  for (const auto& queued : objectsToAdd) {
    if (dynamic_cast<Obstacle*>(queued.get())) last = std::max(last, queued->getPositionX());
  }
  // With tiles 32 wide, a spacing of 10, a lead of 0.3, a window 1000 wide and the player at 500,
  // an empty level gets obstacles at 640, 960, 1280, 1600 and 1920, the first at or beyond 1800.
  while (last < (lead + 1) * windowWidth + x) {
    last += step;
    // Positions too near the start are skipped but still counted, which keeps later obstacles on
    // the same grid.
    if (last <= start) continue;
    addObject(Obstacle::create(rp::Point(last, 0)), nullptr);
    events.countObstacle(LevelEvents::ObstacleStage::kGenerated);
    if (hasTargets) addObject(Target::create(rp::Point(last, kTargetHeightMeters * GameEngine::getPixelsPerMeter())), nullptr);
  }
}

void Level::onScore(int points) {
  score += points;
  events.add(LevelEvents::Kind::kScore, {}, points);
  rp::AudioEngine::shared().playEffect(kScoreSfx, false);
  // completeLevel has removed the label by then, and points scored afterwards must not bring it
  // back.
  if (!isComplete) {
    addScoreFont();
    if (scoreLabel) scoreLabel->setString(stringWithFormat("%d", score));
  }
  rp::SettingsStore& store = rp::SettingsStore::shared();
  const char* maxScoreKey = LevelLayer::kInfoKeyNames[kMaxScoreInfo];
  // Settings are written to storage on a new best only, which spares a flush on ordinary scores.
  if (store.getIntegerForKey(maxScoreKey, 0) < score) {
    store.setIntegerForKey(maxScoreKey, score);
    store.flush();
  }
}

void Level::addScoreFont() {
  if (scoreLabel) return;
  scoreLabel = rp::LabelBMFont::create("", LevelLayer::getDefaultFont(), rp::LabelBMFont::kAutomaticWidth,
                                       rp::TextAlignment::Left, rp::Point());
  // A missing font leaves the level without a score display; the score still counts.
  if (!scoreLabel) return;
  scoreLabel->setColor(kScoreColor);
  scoreLabel->setScale(kScoreLabelScale);
  addChild(scoreLabel, kScoreLabelZ);
}

// Works out the range the view's centre may move in and the player's offset from it. Both depend
// on the layer's scale, so this has to run again whenever that changes.
void Level::setupCamera() {
  LevelLayer* layer = LevelLayer::Instance();
  const float scale = layer->getScale();
  const rp::Point layerOffset(layer->getPositionX() / scale, layer->getPositionY() / scale);
  const rp::Point centre = KITApp::centralize(rp::Point());
  viewCentre = centre;
  cameraMin = rp::Point(centre.x + layerOffset.x, centre.y + layerOffset.y);
  cameraMax = rp::Point(levelSizeInPoints.width - centre.x / scale, levelSizeInPoints.height - centre.y / scale);
  const float tileHeight = tileMap->getTileSize().height;
  // The borders are counted in tiles and narrow the vertical range: a top border of 2 with tiles
  // 32 high lowers the upper limit by 64.
  cameraMax.y -= static_cast<float>(borderTop) * tileHeight;
  cameraMin.y += static_cast<float>(borderBottom) * tileHeight;
  cameraPosition = rp::Point();
  // A level smaller than the view would put the maximum below the minimum; raising it pins the
  // camera to the minimum on that axis.
  cameraMax.x = std::max(cameraMax.x, cameraMin.x);
  cameraMax.y = std::max(cameraMax.y, cameraMin.y);
  if (isEndless) cameraMax.x = std::numeric_limits<float>::max();
  // Fixed applies to the vertical axis; the camera still follows the player sideways.
  if (fixedCamera) cameraMax.y = cameraMin.y;
  const float leadX = sPlayerOffsetX != -1 ? sPlayerOffsetX : kDefaultLeadX;
  const float leadY = sPlayerOffsetY != -1 ? sPlayerOffsetY : (sport == kSportRun ? kRunLeadY : kDefaultLeadY);
  // At a layer scale of 2 the window shows half as much of the level, so the same share of the
  // screen is half the distance.
  playerOffset = rp::Point(leadX / scale, leadY / scale);
}

void Level::updateCameraPos() {
  if (!player) return;
  const rp::Size window = rp::Director::shared()->getWinSize();
  // Positive offsets place the player to the left of the view's centre and above it.
  rp::Point target(player->getPositionX() + window.width * playerOffset.x,
                   player->getPositionY() - window.height * playerOffset.y);
  target = rp::Point(std::trunc(target.x + 0.5f), std::trunc(target.y + 0.5f));
  if (target == cameraPosition) return;
  // std::clamp requires a lower bound no greater than the upper one; the inner maximum guarantees
  // that.
  rp::Point shift(std::clamp(target.x, cameraMin.x, std::max(cameraMin.x, cameraMax.x)),
                  std::clamp(target.y, cameraMin.y, std::max(cameraMin.y, cameraMax.y)));
  // An unmoved camera already shows viewCentre, so the stored position is the displacement from
  // there. updateViewWindow and animateParallax add the centre back.
  shift = rp::Point(shift.x - viewCentre.x, shift.y - viewCentre.y);
  if (rp::Node* parent = getParent()) {
    rp::Camera* camera = parent->getCamera();
    camera->setCenter(shift.x, shift.y, 0);
    // The eye moves with the centre and keeps its distance, so the view stays head-on and does not
    // tilt.
    camera->setEye(shift.x, shift.y, camera->getEye().z);
  }
  cameraPosition = shift;
  // These follow cameraPosition and have to run after it is set.
  animateParallax();
  LevelLayer::Instance()->moveFadeLayer(cameraPosition);
  updateViewWindow();
}

// Records the visible part of the level. At scale 2 a window 1000 wide centred on 800 covers 550
// to 1050. terrainFocus relies on this once there is no player.
void Level::updateViewWindow() {
  const rp::Size window = rp::Director::shared()->getWinSize();
  const float scale = LevelLayer::Instance()->getScale();
  const rp::Point centre(cameraPosition.x + viewCentre.x, cameraPosition.y + viewCentre.y);
  const rp::Point half(window.width / 2 / scale, window.height / 2 / scale);
  viewMin = rp::Point(centre.x - half.x, centre.y - half.y);
  viewMax = rp::Point(centre.x + half.x, centre.y + half.y);
}

// Moving the first background and the score with the view makes them stand still on the screen.
// The second background is not moved here; crossFade aligns it when it is needed.
void Level::animateParallax() {
  const rp::Point centre(cameraPosition.x + viewCentre.x, cameraPosition.y + viewCentre.y);
  if (background) background->setPosition(centre);
  if (scoreLabel) {
    const float height = rp::Director::shared()->getWinSize().height;
    scoreLabel->setPosition(centre.x, centre.y + kScoreLabelHeight * height);
  }
}

// setupCamera also resets the stored camera position, so the call after it works out the view
// afresh at the new scale.
void Level::onLayerScale() {
  if (background) background->setScale(1 / LevelLayer::Instance()->getScale());
  setupCamera();
  updateCameraPos();
}

bool Level::crossFade() {
  if (!background2) return false;
  background2->setPosition(background->getPosition());
  // Per axis, so the fitted scale is copied as it is and both backgrounds show at one size.
  background2->setScale(background->getScaleX(), background->getScaleY());
  background2->runAction(rp::FadeTo::create(kCrossFadeSeconds, 255));
  background->runAction(rp::FadeTo::create(kCrossFadeSeconds, 0));
  return true;
}

// The mere presence of a property marks a layer. If several layers carry the same mark, the last
// one is used.
void Level::setupScroll() {
  for (rp::TMXLayer* layer : tileMap->getLayers()) {
    if (layer->propertyNamed("scroll1")) {
      scrollLayer1 = layer;
    } else if (layer->propertyNamed("scroll2")) {
      scrollLayer2 = layer;
    }
  }
}

void Level::updateScroll() {
  if (!player) return;
  const float x = player->getPositionX();
  // During startup the baseline follows the player, so that the initial placement is not counted
  // as distance travelled.
  if (startupFrames != 0) {
    scrollFrames = 0;
    scrollLastX = x;
    return;
  }
  // The count is compared before it is raised, so starting from 0 the shift happens on the 62nd
  // call.
  if (scrollFrames++ > kScrollPeriodFrames) {
    scroll(x - scrollLastX);
    scrollLastX = x;
    scrollFrames = 0;
  }
}

// Two kinds of motion work together: the picture layers leap ahead by a whole map width when the
// player has passed them, while tile bodies move by just the distance the player covered and so
// stay beneath them.
void Level::scroll(float dx) {
  if (dx == 0 || !player) return;
  const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
  const float mapWidth = tileMap->getMapSize().width * pixelsPerMeter;
  const float x = player->getPositionX();
  // With a map width of 2000 and the layer at 0, it jumps to 2000 once the player passes 1200. The
  // second layer is measured from its middle, so from 0 it jumps past 2200.
  if (scrollLayer1 && x - scrollLayer1->getPositionX() > kScrollJump * mapWidth) {
    scrollLayer1->setPosition(scrollLayer1->getPositionX() + mapWidth, scrollLayer1->getPositionY());
  }
  if (scrollLayer2 && x - (scrollLayer2->getPositionX() + 0.5f * mapWidth) > kScrollJump * mapWidth) {
    scrollLayer2->setPosition(scrollLayer2->getPositionX() + mapWidth, scrollLayer2->getPositionY());
  }
  // The distance arrives in points and bodies are placed in metres. Box2D does not allow
  // SetTransform during a step, so this must stay outside the physics loop.
  const b2Vec2 shift(dx / pixelsPerMeter, 0);
  const auto move = [&shift](b2Body* body) { body->SetTransform(body->GetPosition() + shift, body->GetAngle()); };
  for (b2Body* body : tileBodies) move(body);
  if (deathObject && deathObject->getBody()) move(deathObject->getBody());
}

void Level::createObjects(const char* path) {
  rp::RefPtr<rp::TMXTiledMap> map(tileMap);
  if (!map) {
    std::string error;
    map = rp::RefPtr<rp::TMXTiledMap>(rp::TMXTiledMap::create(path ? path : "", &error));
    contentAssert(map != nullptr, error);
  }
  for (const auto& group : map->getObjectGroups()) {
    for (const auto& object : group->getObjects()) {
      if (const auto* type = object->objectForKeyAs<rp::String>("type")) createObject(type->getText(), object.get());
    }
  }
  // Empties the queue at once, so the objects are in the layer before the first update.
  addAndRemoveObjects();
}

// The order of the tests decides: a Player is recognised before any property is looked at, and
// death properties come before the named types. Objects made from tiles arrive with an empty type
// and are chosen by their properties alone. Null means that no new object was made.
LevelObject* Level::createObject(const std::string& type, rp::Dictionary* properties) {
  LevelObject* object = nullptr;
  const bool death = hasProperty(properties, "death");
  if (type == "Player") {
    Player* created = newPlayer(sport);
    player = created;
    object = created;
  } else if (death && hasProperty(properties, "destructible")) {
    object = new LevelObject();
  } else if (death && deathObject) {
    // Death areas that are not destructible share one object: the first creates it and later ones
    // just pass their position to it.
    deathObject->initPosition(properties);
    return nullptr;
  } else if (death) {
    object = deathObject = new LevelObject();
  } else if (type == "Chest") {
    object = new Chest();
  } else if (type == "Hoop") {
    object = new Hoop();
  } else if (type.starts_with("Enemy")) {
    object = Enemy::create(type);
  } else if (hasProperty(properties, "trigger") || hasProperty(properties, "pickup")) {
    object = new LevelObject();
  }
  if (!object) return nullptr;
  addObject(object, properties);
  return object;
}

// Takes over the caller's reference to a new object, so the caller must not release it. The object
// joins the layer later, in addAndRemoveObjects.
void Level::addObject(LevelObject* object, rp::Dictionary* properties) {
  if (!object) return;
  // Queued first, so that the queue owns the object even if configuring it stops with a content
  // error.
  objectsToAdd.push_back(rp::RefPtr<LevelObject>::adopt(object));
  // Bodies cannot be created while the world is stepping. The entry holds a plain pointer to the
  // object, which objectsToAdd keeps alive until setup, and its own reference to the properties.
  if (world->IsLocked()) {
    objectsToSetUp.emplace_back(object, rp::RefPtr<rp::Dictionary>(properties));
    return;
  }
  setUpObject(object, properties);
}

// The body must exist before fixtures can be attached to it. Generated obstacles and targets come
// with null properties.
void Level::setUpObject(LevelObject* object, rp::Dictionary* properties) {
  object->setLevel(this);
  object->setProperties(properties);
  object->addBodyToWorld(world.get());
  object->addFixturesToBody();
}

void Level::setUpDeferredObjects() {
  std::vector<std::pair<LevelObject*, rp::RefPtr<rp::Dictionary>>> pending;
  // Swapping first keeps the walk valid if setting up one object adds another; the world is
  // unlocked by now, so that one is set up directly.
  pending.swap(objectsToSetUp);
  for (const auto& [object, properties] : pending) setUpObject(object, properties.get());
}

// Both queues are swapped into local lists, so anything queued along the way waits for the next
// call. The local list also keeps a removed object alive until the end, and the plain pointers to
// it are cleared before it goes.
void Level::addAndRemoveObjects() {
  std::vector<rp::RefPtr<LevelObject>> removals;
  removals.swap(objectsToRemove);
  for (const auto& object : removals) {
    if (object == deathObject) deathObject = nullptr;
    if (object == player) player = nullptr;
    object->removeFromParentAndCleanup(true);
  }
  std::vector<rp::RefPtr<LevelObject>> additions;
  additions.swap(objectsToAdd);
  for (const auto& object : additions) objectLayer->addChild(object.get());
}

void Level::updateObjects(float dt) {
  // A copy: nothing joins or leaves the layer during the pass, and each object stays alive for it.
  const rp::Node::Children children = objectLayer->getChildren();
  for (const auto& child : children) {
    auto* object = dynamic_cast<LevelObject*>(child.get());
    if (!object) continue;
    // After completion players and enemies go on updating, while other objects merely keep their
    // bodies in step through updateBody.
    if (!isComplete || object->getTag() == kTagPlayer || object->getTag() == kTagEnemy) object->update(dt);
    object->updateBody();
    if (object->getRemoveOnUpdate()) objectsToRemove.push_back(object);
  }
  addAndRemoveObjects();
}

void Level::objectsOnLevelComplete(bool success) {
  const rp::Node::Children children = objectLayer->getChildren();
  for (const auto& child : children) {
    if (auto* object = dynamic_cast<LevelObject*>(child.get())) object->onLevelComplete(success);
  }
}

// Compares circles and returns the first overlap in layer order, not the nearest. With radii of 10
// and 15 the centres must be less than 25 apart. Objects still waiting in the queue are not
// considered.
LevelObject* Level::objectAt(LevelObject* object, bool solid) {
  const rp::Point position = object->getPosition();
  for (const auto& child : objectLayer->getChildren()) {
    auto* other = dynamic_cast<LevelObject*>(child.get());
    if (!other || other == object || other->isSolid() != solid) continue;
    const float reach = other->getRadius() + object->getRadius();
    if (other->distanceSQ(position) < reach * reach) return other;
  }
  return nullptr;
}

void Level::removeDeath() {
  if (deathObject) deathObject->removeFromLevel();
}

void Level::pause(bool paused) {
  isPaused = paused;
  // Without this the touch that was down when pausing would resume the level on the next update.
  if (paused) cancelTouch();
}

// The handlers record the touch and the take methods below consume it. Each successful take
// cancels the whole touch, so one gesture is not answered twice.
void Level::onTouchBegan(const rp::Point& point) {
  isTouched = true;
  touchPosition = point;
  touchStart = point;
  touchStartTime = KITApp::getCurrentTimeInSeconds();
}

void Level::onTouchMoved(const rp::Point& point) {
  // After a cancel, further movement of the same finger is ignored until a new touch begins.
  if (isTouched) touchPosition = point;
}

void Level::onTouchEnded(const rp::Point& point) {
  if (!isTouched) return;
  // Read before cancelTouch clears it. The tap or swipe is likewise stored after the cancel, which
  // would wipe it out.
  const bool wasLongPress = isLongPress;
  cancelTouch();
  if (wasLongPress) return;
  swipe.Set(point.x - touchStart.x, point.y - touchStart.y);
  // Only the vertical movement tells a tap from a swipe: a sideways drag is still a tap.
  if (std::fabs(swipe.y) < kTapThreshold) {
    swipe.SetZero();
    isTap = true;
  } else {
    swipe.y -= kTapThreshold;
  }
  swipe.Set(std::round(swipe.x), std::round(swipe.y));
}

void Level::cancelTouch() {
  isTap = false;
  isLongPress = false;
  isTouched = false;
  // The origin stands for no touch, which is what takeTouchPosition checks.
  touchPosition = rp::Point();
  swipe.SetZero();
}

// A long press is noticed when this is polled, not by a timer. Once set it lasts until the touch
// is cancelled, and it stops the release from counting as a tap or swipe.
bool Level::getIsPressed() {
  if (isTouched && !isLongPress) {
    const double heldMilliseconds = (KITApp::getCurrentTimeInSeconds() - touchStartTime) * 1000;
    if (heldMilliseconds > kLongPressMilliseconds) isLongPress = true;
  }
  return isLongPress;
}

bool Level::takeTouchPosition(rp::Point& out) {
  if (touchPosition == rp::Point()) return false;
  out = touchPosition;
  cancelTouch();
  return true;
}

bool Level::takeSwipe(b2Vec2& out) {
  if (swipe.y == 0) return false;
  // Copied first, because cancelTouch sets the stored swipe to zero.
  out = swipe;
  cancelTouch();
  return true;
}

bool Level::takeTap() {
  if (!isTap) return false;
  cancelTouch();
  return true;
}

void Level::createPhysicalWorld() {
  world.reset(new b2World(b2Vec2(0, gravity)));
  world->SetAllowSleeping(true);
  // Continuous collision stops fast bodies from passing through static tiles between two steps.
  world->SetContinuousPhysics(true);
  world->SetContactListener(this);
}

void Level::prepareLayers() {
  layerCount = 0;
  std::vector<std::pair<rp::TMXLayer*, int>> ordered;
  for (rp::TMXLayer* layer : tileMap->getLayers()) {
    ordered.emplace_back(layer, prepareLayer(layer));
    ++layerCount;
  }
  for (const auto& [layer, z] : ordered) tileMap->reorderChild(layer, z);
}

int Level::prepareLayer(rp::TMXLayer* layer) {
  const rp::Dictionary* properties = layer->getProperties();
  const rp::String* zValue = layer->propertyNamed("z");
  // A missing z, or one that reads as 0, falls back to the layer's place in the map: the third
  // layer has a layerCount of 2 and gets 3.
  const int z = zValue && zValue->intValue() != 0 ? zValue->intValue() : layerCount + 1;
  const bool collision = hasProperty(properties, "collision");
  const bool terrain = hasProperty(properties, "terrain");
  if (!collision && !terrain && !hasProperty(properties, "pickups")) return z;
  if (collision || terrain) {
    // This has to run before createFixtures: it removes the marker tiles it reads, which would
    // otherwise become solid boxes. Collision and terrain layers describe shapes and are hidden,
    // while a pickup layer stays visible.
    if (terrain) createTerrain(layer);
    layer->setVisible(false);
  } else {
    pickupsLayer = layer;
  }
  createFixtures(layer);
  return z;
}

void Level::createFixtures(rp::TMXLayer* layer) {
  // The layer's own tiles, read as they are at each cell: a tile object made on the way may
  // change cells (an upsized death tile shifts its column), as through tileGIDAt.
  const rp::TMXLayerInfo* info = layer->getLayerInfo();
  const rp::TMXLayerInfo::Tiles& tiles = info->getTiles();
  const int width = info->getWidth();
  const float tileWidth = layer->getMapTileSize().width;
  const int mapHeight = static_cast<int>(tileMap->getMapSize().height);
  for (int row = 0; row < info->getHeight(); ++row) {
    for (int column = 0; column < width; ++column) {
      const std::uint32_t raw = tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(column)];
      // The upper bits of the cell value hold the flip flags and must be split off before the
      // lookup. A gid of 0 is an empty cell.
      const std::uint32_t gid = rp::tmxGID(raw);
      if (gid == 0) continue;
      const std::uint32_t flags = rp::tmxFlags(raw);
      rp::Dictionary* properties = tileMap->propertiesForGID(gid);
      // createObject looks for "destructible" only together with "death", so the second is added
      // here.
      if (properties && hasProperty(properties, "destructible")) setString(properties, "death", "true");
      const bool isObject = hasProperty(properties, "pickup") || hasProperty(properties, "death");
      if (isObject) {
        // The dictionary is looked up by gid and not by cell, so these entries are rewritten for
        // each tile and have to be set before createObject is called.
        setString(properties, "tileX", std::to_string(column));
        setString(properties, "tileY", std::to_string(row));
        setString(properties, "x", fixedText(static_cast<float>(column) * tileWidth));
        // Map rows count down from the top while y grows upwards: in a map 10 rows high with tiles
        // of 32, row 0 lies at 288.
        setString(properties, "y", fixedText(static_cast<float>(mapHeight - row - 1) * tileWidth));
        setString(properties, "width", fixedText(tileWidth));
        setString(properties, "height", fixedText(tileWidth));
        createObject("", properties);
        continue;
      }
      const bool isTriangle = hasProperty(properties, "triangle");
      const std::uint16_t mask = hasProperty(properties, "wall") ? kMaskWall : kMaskAll;
      const rp::Point corner = layer->positionAt(tileCoord(column, row));
      b2Vec2 position(corner.x, corner.y);
      createCollisionFixture(position, isTriangle, mask, true);
      if (isTriangle) {
        b2Body* body = tileBodies.back();
        // The body's origin is the tile's centre, so turning it keeps the triangle inside its
        // cell.
        body->SetTransform(body->GetPosition(), triangleAngle(flags));
      }
    }
  }
}

void Level::createTerrain(rp::TMXLayer* layer) {
  terrainPointCount = 0;
  const int half = static_cast<int>(tileMap->getTileSize().width / 2);
  const rp::Size size = layer->getLayerSize();
  // Walking column by column delivers the points from left to right.
  for (int column = 0; column < static_cast<int>(size.width); ++column) {
    for (int row = 0; row < static_cast<int>(size.height); ++row) {
      const rp::Point coord = tileCoord(column, row);
      const rp::Dictionary* properties = tileMap->propertiesForGID(layer->tileGIDAt(coord));
      if (!hasNonEmptyString(properties, "terrain")) continue;
      contentAssert(terrainPointCount < kMaxTerrainPoints, "ERROR! Too many terrain points in map file.");
      rp::Point point = layer->positionAt(coord);
      // The first point stays at its tile's left edge, the ones after it move to the middle, and
      // the last gets a further half tile below. With tiles of 32 and points in columns 0, 5 and 9
      // the x values are 0, 176 and 320.
      if (terrainPointCount > 0) point.x += half;
      point.y += half;
      // A negative y ends an island; the terrain builder reads it back as the absolute value.
      if (hasNonEmptyString(properties, "terminal")) point.y = -point.y;
      terrainPoints[terrainPointCount++] = point;
      layer->removeTileAt(coord);
    }
  }
  if (terrainPointCount > 0) terrainPoints[terrainPointCount - 1].x += half;
}

// Takes the tile's lower left corner in points and converts the caller's variable to metres in
// place.
void Level::createCollisionFixture(b2Vec2& position, bool isTriangle, std::uint16_t maskBits, bool isFrictionless) {
  const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
  position *= 1 / pixelsPerMeter;
  const rp::Size tile = tileMap->getTileSize();
  b2Vec2 tileSize(tile.width / pixelsPerMeter, tile.height / pixelsPerMeter);
  if (KITApp::isRetinaEnabled()) tileSize *= 0.5f;
  const b2Vec2 half = 0.5f * tileSize;

  b2BodyDef bodyDef;
  bodyDef.type = b2_staticBody;
  // Box2D places a body by its origin, here the tile's centre: at 32 points to a metre with a tile
  // of 32, the corner (64, 32) becomes (2, 1) and the body sits at (2.5, 1.5).
  bodyDef.position = position + half;
  b2Body* body = world->CreateBody(&bodyDef);

  b2PolygonShape shape;
  if (isTriangle) {
    const b2Vec2 corners[] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}};
    shape.Set(corners, 3);
  } else {
    shape.SetAsBox(half.x, half.y);
  }
  b2FixtureDef fixtureDef;
  fixtureDef.shape = &shape;
  fixtureDef.density = kTileDensity;
  fixtureDef.friction = isFrictionless ? 0 : kTileFriction;
  fixtureDef.restitution = 0;
  fixtureDef.filter.categoryBits = kCategoryTile;
  fixtureDef.filter.maskBits = maskBits;
  // Box2D copies the shape, so the local one may go out of scope.
  body->CreateFixture(&fixtureDef);
  tileBodies.push_back(body);
}

// Each tile counts as a circle of half its width, and the first one within reach is returned.
// Pickup and death tiles are not in tileBodies and are not found.
b2Fixture* Level::fixtureAt(const rp::Point& point, float radius) {
  const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
  const float reach = (radius + tileMap->getTileSize().width / 2) / pixelsPerMeter;
  const b2Vec2 centre(point.x / pixelsPerMeter, point.y / pixelsPerMeter);
  for (b2Body* body : tileBodies) {
    if ((body->GetPosition() - centre).LengthSquared() > reach * reach) continue;
    b2Fixture* fixture = body->GetFixtureList();
    // Tile bodies are created with exactly one fixture, so the head of the list is the tile's own.
    if (!fixture->IsSensor() && fixture->GetFilterData().maskBits != kMaskWall) return fixture;
  }
  return nullptr;
}

// Changes the drawn tiles and leaves tileBodies as they are. A layer with no tile in the centre
// cell is skipped whole, even if its neighbouring cells are filled. The result counts the filled
// cells cleared across all layers.
int Level::removeTilesAt(int column, int row, int radius, bool shiftUp) {
  int cleared = 0;
  for (rp::TMXLayer* layer : tileMap->getLayers()) {
    if (hasProperty(layer->getProperties(), "pickups")) continue;
    std::uint32_t flags = 0;
    std::uint32_t gid = layer->tileGIDAt(tileCoord(column, row), &flags);
    if (gid == 0) continue;
    for (int y = row - radius; y <= row + radius; ++y) {
      for (int x = column - radius; x <= column + radius; ++x) {
        if (layer->tileGIDAt(tileCoord(x, y)) != 0) ++cleared;
        layer->removeTileAt(tileCoord(x, y));
      }
    }
    if (!shiftUp) continue;
    // Moves the centre column up by one cell, flip flags included. With A, B and C from the top,
    // row 2 and radius 0, the column becomes B, C and empty; A drops off the top.
    for (int y = row - 1; y >= 0; --y) {
      std::uint32_t aboveFlags = 0;
      const std::uint32_t above = layer->tileGIDAt(tileCoord(column, y), &aboveFlags);
      layer->setTileGID(gid, tileCoord(column, y), flags);
      gid = above;
      flags = aboveFlags;
    }
  }
  return cleared;
}
