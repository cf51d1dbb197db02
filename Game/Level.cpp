#include "Game/Level.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "Game/CollisionCategories.h"
#include "Game/GameEngine.h"
#include "Game/LevelLayer.h"
#include "Game/SpriteAutoScale.h"
#include "engine/actions/RepeatForever.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/base/Value.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "kit/KITApp.h"
#include "kit/KITSupport.h"

namespace {

constexpr int kBackgroundKind = 1;
constexpr int kBackgroundZ = -2;
constexpr int kTileMapZ = 0;
constexpr int kObjectLayerZ = 10;
constexpr int kStartupFrames = 2;
constexpr float kUpdateInterval = 1.0f / 60;
constexpr float kFullscreenAnimDelay = 0.15f;
constexpr const char* kJpgExtension = ".jpg";
constexpr const char* kPngExtension = ".png";
constexpr float kTapThreshold = 10;
constexpr double kLongPressMilliseconds = 200;

constexpr std::uint16_t kMaskAll = 0xFFFF;
constexpr std::uint16_t kMaskWall = kCategoryDragon;
constexpr float kTileDensity = 1.0f;
constexpr float kTileFriction = 0.3f;

bool hasProperty(const rp::Dictionary* properties, const char* key) {
  return properties && properties->objectForKey(key) != nullptr;
}

bool hasNonEmptyString(const rp::Dictionary* properties, const char* key) {
  if (!properties) return false;
  const auto* value = properties->objectForKeyAs<rp::String>(key);
  return value && !value->getText().empty();
}

void setString(rp::Dictionary* properties, const char* key, const char* text) {
  properties->setObject(rp::String::create(text), key);
}

rp::Point tileCoord(int column, int row) { return {static_cast<float>(column), static_cast<float>(row)}; }

// Triangle tiles are drawn with a rising slope and flipped in the map editor to face other ways;
// the body follows the picture.
float triangleAngle(std::uint32_t flags) {
  const bool horizontal = (flags & rp::kTMXTileHorizontalFlag) != 0;
  const bool vertical = (flags & rp::kTMXTileVerticalFlag) != 0;
  if (horizontal && vertical) return std::numbers::pi_v<float>;
  if (horizontal) return -std::numbers::pi_v<float> / 2;
  if (vertical) return std::numbers::pi_v<float> / 2;
  return 0;
}

const char* backgroundMissing(const std::string& name) {
  return stringWithFormat("ERROR! Background '%s' not found.", name.c_str());
}

}  // namespace

const char* const Level::kSportNames[kSportUnknown + 1] = {"Run",  "Cycle",   "Fly",   "Shoot", "Jump",
                                                           "Pilot", "Warrior", "Racer", "Ski",   "unknown"};

const char* const Level::kScoreSfx = "checkpoint.wav";
std::int32_t Level::kObstacleSpacing = 0;
float Level::sPlayerOffsetX = -1;
float Level::sPlayerOffsetY = -1;

Level::Level(const char* path) {
  const rp::Size window = rp::Director::shared()->getWinSize();
  const float layerScale = LevelLayer::Instance()->getScale();

  background = makeBackground(path, 0);
  background->setPosition(window.width / 2, window.height / 2);
  background->setScale(1 / layerScale);
  addChild(background, kBackgroundZ);

  background2 = makeBackground(path, 1);
  if (background2) {
    addChild(background2, kBackgroundZ);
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
  if (KITApp::isRetinaEnabled()) levelSizeInPoints = rp::Size(levelSize.width / 2, levelSize.height / 2);

  objectLayer = rp::RefPtr<rp::Layer>::adopt(new rp::Layer());
  addChild(objectLayer.get(), kObjectLayerZ);

  createPhysicalWorld();
  prepareLayers();

  setScale(0);
  startupFrames = kStartupFrames;
  schedule(&Level::update, kUpdateInterval);
}

Level::~Level() {
  const auto remove = [this](rp::Node* child) {
    if (child) removeChild(child, true);
  };
  remove(background);
  remove(background2);
  remove(objectLayer.get());
  remove(tileMap);
  objectLayer.reset();
  // Last: the objects released with the object layer may still own bodies of this world.
  world.reset();
}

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
      sprite = SpriteAutoScale::create(name.substr(0, at) + kPngExtension);
    }
  }
  contentAssert(sprite != nullptr, backgroundMissing(name));
  return sprite;
}

void Level::parseMapProperties() {
  const rp::Dictionary* properties = tileMap->getProperties();
  for (const auto& [key, value] : *properties) {
    const auto* text = rp::as<rp::String>(value.get());
    if (!text) continue;
    if (key == "sport") {
      setSport(text);
    } else if (key == "gravity") {
      gravity = text->floatValue();
    } else if (key == "endless") {
      isEndless = text->boolValue();
    } else if (key == "fixedCamera") {
      fixedCamera = text->boolValue();
    } else if (key == "makeTargets") {
      hasTargets = text->boolValue();
    } else if (key == "scrolling") {
      scrolling = text->boolValue();
    } else if (key == "borderTop") {
      borderTop = text->intValue();
    } else if (key == "borderBottom") {
      borderBottom = text->intValue();
    } else if (key == "music") {
      rp::AudioEngine::shared().playBackgroundMusic(text->getText(), false);
    } else if (key == "color") {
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

void Level::onLayerScale() {
  if (background) background->setScale(1 / LevelLayer::Instance()->getScale());
}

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

void Level::update(float) {
  if (startupFrames > 0 && --startupFrames == 0) setScale(1.0f);
}

void Level::pause(bool paused) {
  isPaused = paused;
  if (paused) cancelTouch();
}

void Level::onTouchBegan(const rp::Point& point) {
  isTouched = true;
  touchPosition = point;
  touchStart = point;
  touchStartTime = KITApp::getCurrentTimeInSeconds();
}

void Level::onTouchMoved(const rp::Point& point) {
  if (isTouched) touchPosition = point;
}

void Level::onTouchEnded(const rp::Point& point) {
  if (!isTouched) return;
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
  touchPosition = rp::Point();
  swipe.SetZero();
}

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
  world = std::make_unique<b2World>(b2Vec2(0, gravity));
  world->SetAllowSleeping(true);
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
  const int z = zValue && zValue->intValue() != 0 ? zValue->intValue() : layerCount + 1;
  const bool collision = hasProperty(properties, "collision");
  const bool terrain = hasProperty(properties, "terrain");
  if (!collision && !terrain && !hasProperty(properties, "pickups")) return z;
  if (collision || terrain) {
    if (terrain) createTerrain(layer);
    layer->setVisible(false);
  } else {
    pickupsLayer = layer;
  }
  createFixtures(layer);
  return z;
}

void Level::createFixtures(rp::TMXLayer* layer) {
  const rp::Size size = layer->getLayerSize();
  const float tileWidth = layer->getMapTileSize().width;
  const int mapHeight = static_cast<int>(tileMap->getMapSize().height);
  for (int row = 0; row < static_cast<int>(size.height); ++row) {
    for (int column = 0; column < static_cast<int>(size.width); ++column) {
      std::uint32_t flags = 0;
      const std::uint32_t gid = layer->tileGIDAt(tileCoord(column, row), &flags);
      if (gid == 0) continue;
      rp::Dictionary* properties = tileMap->propertiesForGID(gid);
      if (properties && hasProperty(properties, "destructible")) setString(properties, "death", "true");
      const bool isObject = hasProperty(properties, "pickup") || hasProperty(properties, "death");
      if (isObject) {
        setString(properties, "tileX", stringWithFormat("%d", column));
        setString(properties, "tileY", stringWithFormat("%d", row));
        setString(properties, "x", stringWithFormat("%f", column * tileWidth));
        setString(properties, "y", stringWithFormat("%f", (mapHeight - row - 1) * tileWidth));
        setString(properties, "width", stringWithFormat("%f", tileWidth));
        setString(properties, "height", stringWithFormat("%f", tileWidth));
        continue;
      }
      const bool isTriangle = hasProperty(properties, "triangle");
      const std::uint16_t mask = hasProperty(properties, "wall") ? kMaskWall : kMaskAll;
      const rp::Point corner = layer->positionAt(tileCoord(column, row));
      b2Vec2 position(corner.x, corner.y);
      createCollisionFixture(position, isTriangle, mask, true);
      if (isTriangle) {
        b2Body* body = tileBodies.back();
        body->SetTransform(body->GetPosition(), triangleAngle(flags));
      }
    }
  }
}

void Level::createTerrain(rp::TMXLayer* layer) {
  terrainPointCount = 0;
  const int half = static_cast<int>(tileMap->getTileSize().width / 2);
  const rp::Size size = layer->getLayerSize();
  for (int column = 0; column < static_cast<int>(size.width); ++column) {
    for (int row = 0; row < static_cast<int>(size.height); ++row) {
      const rp::Point coord = tileCoord(column, row);
      const rp::Dictionary* properties = tileMap->propertiesForGID(layer->tileGIDAt(coord));
      if (!hasNonEmptyString(properties, "terrain")) continue;
      contentAssert(terrainPointCount < kMaxTerrainPoints, "ERROR! Too many terrain points in map file.");
      rp::Point point = layer->positionAt(coord);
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

void Level::createCollisionFixture(b2Vec2& position, bool isTriangle, std::uint16_t maskBits, bool isFrictionless) {
  const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
  position *= 1 / pixelsPerMeter;
  const rp::Size tile = tileMap->getTileSize();
  b2Vec2 tileSize(tile.width / pixelsPerMeter, tile.height / pixelsPerMeter);
  if (KITApp::isRetinaEnabled()) tileSize *= 0.5f;
  const b2Vec2 half = 0.5f * tileSize;

  b2BodyDef bodyDef;
  bodyDef.type = b2_staticBody;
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
  body->CreateFixture(&fixtureDef);
  tileBodies.push_back(body);
}

b2Fixture* Level::fixtureAt(const rp::Point& point, float radius) {
  const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
  const float reach = (radius + tileMap->getTileSize().width / 2) / pixelsPerMeter;
  const b2Vec2 centre(point.x / pixelsPerMeter, point.y / pixelsPerMeter);
  for (b2Body* body : tileBodies) {
    if ((body->GetPosition() - centre).LengthSquared() > reach * reach) continue;
    b2Fixture* fixture = body->GetFixtureList();
    if (!fixture->IsSensor() && fixture->GetFilterData().maskBits != kMaskWall) return fixture;
  }
  return nullptr;
}

void Level::removeTilesAt(int column, int row, int radius, bool shiftUp) {
  for (rp::TMXLayer* layer : tileMap->getLayers()) {
    if (hasProperty(layer->getProperties(), "pickups")) continue;
    std::uint32_t flags = 0;
    std::uint32_t gid = layer->tileGIDAt(tileCoord(column, row), &flags);
    if (gid == 0) continue;
    for (int y = row - radius; y <= row + radius; ++y) {
      for (int x = column - radius; x <= column + radius; ++x) layer->removeTileAt(tileCoord(x, y));
    }
    if (!shiftUp) continue;
    for (int y = row - 1; y >= 0; --y) {
      std::uint32_t aboveFlags = 0;
      const std::uint32_t above = layer->tileGIDAt(tileCoord(column, y), &aboveFlags);
      layer->setTileGID(gid, tileCoord(column, y), flags);
      gid = above;
      flags = aboveFlags;
    }
  }
}
