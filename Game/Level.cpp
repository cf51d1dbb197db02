#include "Game/Level.h"

#include <string>
#include <vector>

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

const char* backgroundMissing(const std::string& name) {
  return stringWithFormat("ERROR! Background '%s' not found.", name.c_str());
}

}  // namespace

const char* const Level::kSportNames[kSportUnknown + 1] = {"Run",  "Cycle",   "Fly",   "Shoot", "Jump",
                                                           "Pilot", "Warrior", "Racer", "Ski",   "unknown"};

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

  objectLayer = new rp::Layer();
  addChild(objectLayer, kObjectLayerZ);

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
  remove(objectLayer);
  remove(tileMap);
  if (objectLayer) objectLayer->release();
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
