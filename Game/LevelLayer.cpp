#include "Game/LevelLayer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

#include "Game/GameEngine.h"
#include "Game/HudLayer.h"
#include "Game/Level.h"
#include "Game/LevelObject.h"
#include "Game/Player.h"
#include "Game/Terrain/Terrain.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Value.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/text/LabelBMFont.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"

namespace {

std::string sMapOverride;

constexpr const char* kNormalFont = "fonts/Haet48.fnt";
constexpr const char* kDoubleSizeFont = "fonts/Haet96.fnt";
constexpr int kMessageCount = 8;
constexpr const char* kBuiltInMessages[kMessageCount] = {
    "Made it!", "Good job!", "Excellent!", "Bummer!", "Tap anywhere to continue", "Tap anywhere to try again",
    kNormalFont, kDoubleSizeFont};
constexpr int kDefaultLastLevel = 18;
constexpr float kDefaultZoom = 0.7f;
constexpr int kSuccessMessageSlots = 3;
constexpr int kFailMessage = 3;
constexpr int kWinInstruction = 4;
constexpr int kLoseInstruction = 5;
constexpr const char* kAssetDirs[] = {"levels", "backgrounds", "terrain"};
constexpr int kAssetKinds = 3;
constexpr int kLastResultIndex = 3;
constexpr const char* kCurrentLevelKey = "currentLevel";
constexpr const char* kMaxLevelKey = "maxLevel";
constexpr const char* kCompleteValue = "complete";
constexpr const char* kLastResultKey = "lastResult";
constexpr const char* kDefaultMusic = "daytime.mp3";
constexpr float kBaseMusicVolume = 0.1f;
constexpr const char* kVersionKey = "version";
constexpr const char* kSuccessResult = "success";
constexpr const char* kFailResult = "fail";
constexpr int kMaxScoreIndex = 0;
constexpr const char* kScoreFormat = "Score: %d\nMax score: %d";

// The overlay is a little larger than the window so that no edge shows while it trails the camera.
constexpr float kOverlaySizeFactor = 1.1f;
constexpr float kDarkFadeDuration = 1.0f;
constexpr float kClearFadeDuration = 0.33f;
constexpr float kClearedOverlayLinger = 0.1f;
constexpr std::uint8_t kDarkOpacity = 128;
constexpr rp::Color3B kLabelColor{224, 216, 216};
constexpr float kLabelFadeIn = 0.5f;
constexpr int kLabelZ = 1;
constexpr float kResultSuccessY = 0.75f;
constexpr float kResultFailY = 0.66f;
constexpr float kInstructionY = 0.25f;
constexpr float kInstructionScale = 0.5f;
// A success holds the instruction back longer, so the result is read before the tap that leaves.
constexpr float kInstructionSuccessDelay = 2.0f;
constexpr float kInstructionFailDelay = 0.5f;
constexpr float kMessageY = 0.67f;
constexpr float kMessageScale = 0.6f;
constexpr char kMessageLineBreak = '$';

constexpr float kJoystickZoneWidth = 0.5f;
constexpr float kJoystickZoneHeight = 0.6f;

int kLastLevel = kDefaultLastLevel;
float kZoom = kDefaultZoom;
int kSuccessMessageCount = kSuccessMessageSlots;
// Replacements point into the app profile's strings, which the layer keeps alive.
const char* kMessages[kMessageCount] = {kBuiltInMessages[0], kBuiltInMessages[1], kBuiltInMessages[2],
                                        kBuiltInMessages[3], kBuiltInMessages[4], kBuiltInMessages[5],
                                        kBuiltInMessages[6], kBuiltInMessages[7]};

// Whether a scene took over the creation reference of the singleton, which Instance() otherwise
// keeps besides its own.
bool sCreationReferenceGiven = false;

rp::Ref* appAttribute(const LevelLayer* layer, const char* key) {
  if (!layer->getAppProfile() || !key) return nullptr;
  return layer->getAppProfile()->defaultAttributeForKey(key);
}

// intValue's reading without its float result, whose conversion back to int is undefined for the
// saturated INT_MAX.
int integerOf(rp::Ref* object) {
  const rp::String* text = rp::as<rp::String>(object);
  return text ? text->intValue() : 0;
}

// Boolean keys count only when they are text and say true; flags never go back to false.
void raiseFlag(rp::Ref* object, bool& flag) {
  if (const rp::String* text = rp::as<rp::String>(object); text && text->boolValue()) flag = true;
}

rp::Ref* entryAt(const rp::Array* array, int index) {
  return index < 0 ? nullptr : array->objectAtIndex(static_cast<std::size_t>(index));
}

// A label of the result screen and of messages, invisible until its fade-in runs; null when the
// font cannot be read, which the font loader has logged.
rp::LabelBMFont* makeOverlayLabel(const std::string& text, rp::TextAlignment alignment) {
  rp::LabelBMFont* label =
      rp::LabelBMFont::create(text, LevelLayer::kDefaultFont, rp::LabelBMFont::kAutomaticWidth, alignment);
  if (!label) return nullptr;
  label->setColor(kLabelColor);
  label->setOpacity(0);
  return label;
}

void addOverlayLabel(rp::Node* overlay, rp::LabelBMFont* label, rp::Point position, rp::Action* appear) {
  if (!label) return;
  label->setPosition(position);
  label->runAction(appear);
  overlay->addChild(label, kLabelZ);
}

// Once the level is complete every touch belongs to the result screen, so the stick lets go.
bool joystickActive(const LevelLayer& layer) { return LevelLayer::kDoJoystick && !layer.isLevelComplete(); }

bool inJoystickZone(rp::Point point) {
  const rp::Size window = rp::Director::shared()->getWinSize();
  return point.x < kJoystickZoneWidth * window.width && point.y < kJoystickZoneHeight * window.height;
}

// No touch drives the stick while its id is -1, whatever id the host gives its touches.
bool drivesJoystick(const LevelLayer& layer, const rp::Touch* touch) {
  return joystickActive(layer) && layer.getJoystickTouchId() != -1 && touch->getId() == layer.getJoystickTouchId();
}

}  // namespace

bool LevelLayer::kIsGod = false;
bool LevelLayer::kIsDoubleSize = false;
bool LevelLayer::kDoUpsize = false;
bool LevelLayer::kDoJoystick = false;
const char* LevelLayer::kDefaultFont = kNormalFont;
std::atomic<int> LevelLayer::kPlayerSelected{-1};
const char* const LevelLayer::kInfoKeyNames[4] = {"maxScore", "lastScore", "treeCount", "lastResult"};
std::atomic<LevelLayer*> LevelLayer::instance{nullptr};

LevelLayer* LevelLayer::Instance() {
  if (LevelLayer* layer = instance.load(std::memory_order_acquire)) return layer;
  // Neither may the menu thread and the renderer thread both make it, nor one make it while the
  // other launches the game.
  std::lock_guard<std::recursive_mutex> lock(GameEngine::getLaunchMutex());
  if (LevelLayer* layer = instance.load(std::memory_order_relaxed)) return layer;
  auto* layer = new LevelLayer();
  // The singleton's own reference; the creation reference goes to the first scene, and the
  // singleton lives until the process ends (or resetForTesting drops both).
  layer->retain();
  instance.store(layer, std::memory_order_release);
  return layer;
}

LevelLayer::LevelLayer() {
  GameEngine::setResourceDir();
  loadProfile();
}

LevelLayer::~LevelLayer() {
  enableCallbacks(false);
}

void LevelLayer::ccTouchesBegan(const rp::TouchSet& touches, rp::Event*) {
  processTouches(touches, &LevelLayer::touchBegan);
}

void LevelLayer::ccTouchesMoved(const rp::TouchSet& touches, rp::Event*) {
  processTouches(touches, &LevelLayer::touchMoved);
}

void LevelLayer::ccTouchesEnded(const rp::TouchSet& touches, rp::Event*) {
  processTouches(touches, &LevelLayer::touchEnded);
}

void LevelLayer::ccTouchesCancelled(const rp::TouchSet& touches, rp::Event*) {
  processTouches(touches, &LevelLayer::touchCancelled);
}

void LevelLayer::didAccelerate(const rp::Acceleration& acceleration) {
  if (level && level->getPlayer()) level->getPlayer()->didAccelerate(static_cast<float>(acceleration.x));
}

void LevelLayer::keyBackClicked() {
  exit();
  rp::Director::shared()->end();
}

rp::Scene* LevelLayer::scene() {
  rp::Scene* scene = rp::Scene::create();
  LevelLayer* layer = Instance();
  // The HUD is made and configured once; a later scene shows the same one.
  HudLayer* hud = nullptr;
  if (layer->useHud) {
    hud = HudLayer::Instance(false);
    if (!hud) {
      hud = HudLayer::Instance(true);
      hud->configure();
    }
  }
  scene->addChild(layer);
  // Only the first scene takes the creation reference; a later one must not drop the singleton's.
  if (!sCreationReferenceGiven) {
    sCreationReferenceGiven = true;
    layer->release();
  }
  // Above the game layer. The scene holds it; its creation reference was an autorelease.
  if (hud) scene->addChild(hud);
  layer->setKeypadEnabled(true);
  return scene;
}

void LevelLayer::enterLevel() {
  if (LevelLayer* layer = instance.load()) layer->enter();
}

void LevelLayer::enter() {
  if (level) return;
  loadLevel("");
  rp::Director::shared()->resume();
  rp::AudioBackend& audio = rp::AudioEngine::shared();
  audio.resumeBackgroundMusic();
  // Every sound of the new level's objects is decoded once, silently, so that none stalls a frame
  // the first time it plays; then all are stopped.
  const float effectsVolume = audio.getEffectsVolume();
  audio.setEffectsVolume(0);
  if (level) {
    for (const auto& child : level->getObjectLayer()->getChildren()) {
      if (auto* object = dynamic_cast<LevelObject*>(child.get())) object->sfxHack();
    }
  }
  std::this_thread::yield();
  audio.stopAllEffects();
  audio.setEffectsVolume(effectsVolume);
}

void LevelLayer::exit() {
  removeFadeLayer();
  unloadLevel();
  rp::Director::shared()->pause();
  rp::AudioBackend& audio = rp::AudioEngine::shared();
  audio.stopAllEffects();
  audio.pauseBackgroundMusic();
}

void LevelLayer::setMapOverride(const std::string& path) { sMapOverride = path; }

void LevelLayer::loadLevel(const char* name) {
  const bool replacing = static_cast<bool>(level);
  unloadLevel();
  isExit = false;
  joystickTouchId = -1;
  if (HudLayer* hud = getHud()) hud->reset();
  const std::string wanted = name && *name ? std::string(name) : getCurrentLevel();
  const int number = getLevelNumber(wanted.c_str());
  const bool byFile = !sMapOverride.empty();
  const std::string path = byFile ? sMapOverride : getLevelPathString(number);
  level = rp::RefPtr<Level>::adopt(new Level(path.c_str()));
  // A map played by file is no level of the catalogue, whatever assets it borrows.
  if (!byFile) loadedLevelName = getLevelNameString(number);
  addChild(level.get());
  // The first level of a launch appears at once; a replacement comes up out of black.
  if (replacing) fade(false);
  setZoom(kZoom);
  enableCallbacks(true);

  const char* music = getAttribute("music", -1);
  float volume = kBaseMusicVolume;
  if (const rp::String* factor = getAttributeString("musicVolume", -1)) volume *= factor->floatValue();
  rp::AudioBackend& audio = rp::AudioEngine::shared();
  audio.setBackgroundMusicVolume(volume);
  audio.playBackgroundMusic(music ? music : kDefaultMusic, true);

  rp::SettingsStore& store = rp::SettingsStore::shared();
  store.setStringForKey(kLastResultKey, "");
  store.flush();
}

void LevelLayer::replayLevel() {
  // A copy: loading clears the name first.
  const std::string name = loadedLevelName;
  loadLevel(name.c_str());
}

void LevelLayer::unloadLevel() {
  enableCallbacks(false);
  loadedLevelName.clear();
  if (!level) return;
  removeChild(level.get(), true);
  level.reset();
  KITProfile::purge();
}

void LevelLayer::enableCallbacks(bool on) {
  setTouchEnabled(on);
  setKeypadEnabled(on);
  // On-screen buttons, where the HUD has them, steer the shooter instead of tilt.
  const HudLayer* hud = getHud();
  setAccelerometerEnabled(on && level && level->getSport() == kSportShoot && !(hud && hud->useButtons()));
}

void LevelLayer::setZoom(float zoom) {
  setScale(zoom);
  const rp::Size window = rp::Director::shared()->getWinSize();
  const rp::Point centre(window.width * 0.5f, window.height * 0.5f);
  setPosition(centre.x - centre.x * getScale(), centre.y - centre.y * getScale());
  if (level) level->onLayerScale();
  if (rp::Node* overlay = getChildByTag(kFadeLayerTag)) overlay->setScale(1 / getScale());
}

bool LevelLayer::isLevelComplete() const { return level && level->getIsComplete(); }

HudLayer* LevelLayer::getHud() const { return useHud ? HudLayer::Instance(false) : nullptr; }

bool LevelLayer::isCurrentLevelExit() {
  const LevelLayer* layer = instance.load();
  return layer && layer->isExit;
}

void LevelLayer::loadProfile() {
  KITProfile* profile = KITProfile::profileWithName("App");
  contentAssert(profile != nullptr, "App profile is null!");
  appProfile = profile;

  appVersion = integerOf(appAttribute(this, "version"));
  if (const auto* levels = rp::as<rp::Array>(appAttribute(this, "levels"))) {
    kLastLevel = static_cast<int>(levels->count()) - 1;
  }
  useHud = appAttribute(this, "hud") != nullptr;
  // A negative or endless friction would turn every contact with the hills into NaN, so only a
  // finite positive value replaces the default.
  if (float friction = floatValue(appAttribute(this, "friction")); friction > 0 && std::isfinite(friction)) {
    Terrain::setFriction(friction);
  }
  // A scale that is no number would make the whole game vanish, so only a finite zoom replaces it.
  if (float zoom = floatValue(appAttribute(this, "zoom")); zoom != 0 && std::isfinite(zoom)) kZoom = zoom;
  if (int count = integerOf(appAttribute(this, "exitOnFailCount")); count != 0) exitOnFailCount = count;
  raiseFlag(appAttribute(this, "god"), kIsGod);
  raiseFlag(appAttribute(this, "joystickControl"), kDoJoystick);
  if (const auto* players = rp::as<rp::Array>(appAttribute(this, "player"));
      players && rp::is<rp::String>(players->objectAtIndex(0))) {
    // A choice the menu made meanwhile wins over the default.
    int unchosen = kPlayerSelected.load();
    if (unchosen < 0) kPlayerSelected.compare_exchange_strong(unchosen, 0);
  }
  raiseFlag(appAttribute(this, "upsize"), kDoUpsize);
  raiseFlag(appAttribute(this, "doubleSize"), kIsDoubleSize);
  if (kIsDoubleSize) kDefaultFont = kDoubleSizeFont;
  loadLocalization();
}

void LevelLayer::loadLocalization() {
  kSuccessMessageCount = 0;
  for (int i = 0; i < kSuccessMessageSlots; ++i) {
    const char* message = getAttribute("successMessage", i);
    // An index past the end of the array gives its last entry again: the very same text object
    // means the list is exhausted, while equal text in another entry is a message of its own.
    if (i > 0 && kSuccessMessageCount > 0 && message == kMessages[kSuccessMessageCount - 1]) break;
    if (message) kMessages[kSuccessMessageCount++] = message;
  }
  if (kSuccessMessageCount == 0) kSuccessMessageCount = kSuccessMessageSlots;
  if (const char* message = getAttribute("failMessage", -1)) kMessages[kFailMessage] = message;
  if (const char* message = getAttribute("winInstruction", -1)) kMessages[kWinInstruction] = message;
  if (const char* message = getAttribute("loseInstruction", -1)) kMessages[kLoseInstruction] = message;
}

rp::String* LevelLayer::getAttributeString(const char* key, int index) {
  rp::Ref* value = appAttribute(this, key);
  if (const auto* array = rp::as<rp::Array>(value); array && index >= 0) {
    value = array->empty() ? nullptr : entryAt(array, std::min(index, static_cast<int>(array->count()) - 1));
  }
  if (rp::is<rp::Array>(value)) value = randomObject(value);
  return rp::as<rp::String>(value);
}

const char* LevelLayer::getAttribute(const char* key, int index) {
  const rp::String* text = getAttributeString(key, index);
  return text ? text->getCString() : nullptr;
}

rp::String* LevelLayer::getDictionaryAttribute(const char* key, const char* subKey) {
  const auto* dictionary = rp::as<rp::Dictionary>(appAttribute(this, key));
  if (!dictionary || !subKey) return nullptr;
  return dictionary->objectForKeyAs<rp::String>(subKey);
}

int LevelLayer::getDictionaryAttributeInt(const char* key, const char* subKey) {
  const auto* dictionary = rp::as<rp::Dictionary>(appAttribute(this, key));
  rp::Ref* value = dictionary && subKey ? dictionary->objectForKey(subKey) : nullptr;
  return value ? integerOf(value) : -1;
}

const char* LevelLayer::getDefaultFont() { return kIsDoubleSize ? kDoubleSizeFont : kNormalFont; }

float LevelLayer::getZoom() { return kZoom; }

int LevelLayer::getLastLevel() { return kLastLevel; }

int LevelLayer::getSuccessMessageCount() { return kSuccessMessageCount; }

const char* LevelLayer::getMessage(int index) {
  return index >= 0 && index < kMessageCount ? kMessages[index] : nullptr;
}

rp::String* LevelLayer::getLevelInfo(int& level, int kind, int index) {
  if (level < 1) level = 1;
  if (level > kLastLevel) level = kLastLevel;
  const auto* levels = rp::as<rp::Array>(appAttribute(this, "levels"));
  // Entry 0 is no level; a catalogue without levels clamps every number to 0.
  if (!levels || level < 1) return nullptr;
  rp::Ref* entry = levels->objectAtIndex(static_cast<std::size_t>(level));
  if (auto* name = rp::as<rp::String>(entry)) return name;
  const auto* parts = rp::as<rp::Array>(entry);
  if (!parts) return nullptr;
  rp::Ref* part = entryAt(parts, kind);
  if (auto* single = rp::as<rp::String>(part)) return index == 0 ? single : nullptr;
  if (const auto* several = rp::as<rp::Array>(part)) return rp::as<rp::String>(entryAt(several, index));
  return nullptr;
}

int LevelLayer::getLevelNumber(const char* name) {
  const std::string wanted = name ? std::string(name) : getCurrentLevel();
  for (int n = 1; n <= kLastLevel; ++n) {
    if (getLevelNameString(n) == wanted) return n;
  }
  return 0;
}

const char* LevelLayer::getLevelName(int level) { return rp::String::create(getLevelNameString(level))->getCString(); }

const char* LevelLayer::getLevelPath(int level) { return rp::String::create(getLevelPathString(level))->getCString(); }

std::string LevelLayer::getLevelNameString(int level) {
  if (const rp::String* info = getLevelInfo(level, 0, 0)) return GameEngine::filenameFromPath(info->getText());
  // The name its map path has, so that progress of such a level is still kept under a key of its own.
  return stringWithFormat("level%02d", level);
}

std::string LevelLayer::getLevelPathString(int level) {
  const char* dir = kAssetDirs[0];
  if (const rp::String* info = getLevelInfo(level, 0, 0)) return stringWithFormat("%s/%s.tmx", dir, info->getCString());
  return stringWithFormat("%s/level%02d.tmx", dir, level);
}

rp::String* LevelLayer::getAssetName(const char* mapPath, int kind, int index) {
  if (kind < 0 || kind >= kAssetKinds) return nullptr;
  const std::string name = GameEngine::filenameFromPath(mapPath ? mapPath : "");
  int level = getLevelNumber(name.c_str());
  const rp::String* info = getLevelInfo(level, kind, index);
  return info ? rp::String::create(stringWithFormat("%s/%s.jpg", kAssetDirs[kind], info->getCString())) : nullptr;
}

std::string LevelLayer::getCurrentLevel() {
  std::string stored = rp::SettingsStore::shared().getStringForKey(kCurrentLevelKey, "");
  return stored.empty() ? getLevelNameString(0) : stored;
}

void LevelLayer::setCurrentLevel(int level) {
  LevelLayer* layer = Instance();
  rp::SettingsStore& store = rp::SettingsStore::shared();
  store.setStringForKey(kCurrentLevelKey, layer->getLevelNameString(level));
  store.flush();
}

int LevelLayer::getMaxLevel() {
  LevelLayer* layer = Instance();
  rp::SettingsStore& store = rp::SettingsStore::shared();
  std::string old = store.getStringForKey(kMaxLevelKey, "");
  if (!old.empty()) {
    store.setStringForKey(kMaxLevelKey, "");
    // The older format named the levels "levelNN"; those maps are the cycling levels "cycleNN" now.
    if (old.starts_with("level")) old.replace(0, 5, "cycle");
    const int reached = layer->getLevelNumber(old.c_str());
    for (int i = 1; i <= reached; ++i) store.setStringForKey(layer->getLevelNameString(i), kCompleteValue);
    store.flush();
    return reached;
  }
  int i = 1;
  while (i <= kLastLevel && !store.getStringForKey(layer->getLevelNameString(i), "").empty()) ++i;
  return i - 1;
}

int LevelLayer::getUserInfoInt(int index) {
  // The host passes any index it likes; only the named keys are read.
  if (index < 0 || index >= static_cast<int>(std::size(kInfoKeyNames))) return -1;
  return rp::SettingsStore::shared().getIntegerForKey(kInfoKeyNames[index], -1);
}

std::string LevelLayer::getUserInfoString(int index) {
  if (index != kLastResultIndex) return "unknown";
  std::string result = rp::SettingsStore::shared().getStringForKey(kInfoKeyNames[kLastResultIndex], "");
  return result.empty() ? "cancel" : result;
}

void LevelLayer::setPlayerSelected(int player) { kPlayerSelected.store(player); }

void LevelLayer::onLevelComplete(bool success, bool darken) {
  rp::SettingsStore& store = rp::SettingsStore::shared();
  // The level that was loaded, not the stored current level, which the host's menu may have changed
  // since; a map played by file has no catalogue progress to record.
  if (success && !loadedLevelName.empty()) {
    store.setStringForKey(kVersionKey, stringWithFormat("%d", appVersion));
    store.setStringForKey(loadedLevelName, kCompleteValue);
    store.flush();
  }
  store.setStringForKey(kLastResultKey, success ? kSuccessResult : kFailResult);
  store.flush();

  showLevelComplete(success);
  if (!darken) {
    if (rp::Node* overlay = getChildByTag(kFadeLayerTag)) overlay->stopAllActions();
  }

  if (exitOnFailCount > 0) ++completeCount;
  if (success || completeCount == exitOnFailCount) {
    isExit = true;
    completeCount = 0;
  }
}

void LevelLayer::showLevelComplete(bool success) {
  setZoom(kZoom);
  const rp::Size window = rp::Director::shared()->getWinSize();
  rp::LayerColor* overlay = fade(true);

  std::string text = success ? kMessages[lrand48() % kSuccessMessageCount] : kMessages[kFailMessage];
  if (const int score = level ? level->getScore() : 0; score > 0) {
    text = stringWithFormat(kScoreFormat, score, getUserInfoInt(kMaxScoreIndex));
  }
  addOverlayLabel(overlay, makeOverlayLabel(text, rp::TextAlignment::Left),
                  rp::Point(0.5f * window.width, (success ? kResultSuccessY : kResultFailY) * window.height),
                  rp::FadeIn::create(kLabelFadeIn));

  rp::LabelBMFont* instruction =
      makeOverlayLabel(kMessages[success ? kWinInstruction : kLoseInstruction], rp::TextAlignment::Left);
  if (instruction) instruction->setScale(kInstructionScale);
  const float instructionDelay = success ? kInstructionSuccessDelay : kInstructionFailDelay;
  addOverlayLabel(overlay, instruction, rp::Point(0.5f * window.width, kInstructionY * window.height),
                  rp::Sequence::create({rp::DelayTime::create(instructionDelay), rp::FadeIn::create(kLabelFadeIn)}));
}

rp::LayerColor* LevelLayer::fade(bool dark) {
  const float duration = dark ? kDarkFadeDuration : kClearFadeDuration;
  removeFadeLayer();
  const rp::Size window = rp::Director::shared()->getWinSize();
  rp::LayerColor* overlay =
      rp::LayerColor::create({0, 0, 0, 255}, kOverlaySizeFactor * window.width, kOverlaySizeFactor * window.height);
  overlay->setPosition(level ? level->getCameraPosition() : rp::Point());
  overlay->setOpacity(dark ? 0 : 255);
  overlay->runAction(rp::FadeTo::create(duration, dark ? kDarkOpacity : 0));
  // The game layer's zoom would shrink the overlay off the screen's edges.
  overlay->setScale(1 / getScale());
  addChild(overlay, kFadeLayerZ, kFadeLayerTag);
  if (!dark) {
    fadeAction = runAction(rp::Sequence::create({rp::DelayTime::create(duration + kClearedOverlayLinger),
                                                 rp::CallFunc::create([this] { removeFadeLayer(); })}));
  }
  return overlay;
}

void LevelLayer::removeFadeLayer() {
  if (getChildByTag(kFadeLayerTag)) removeChildByTag(kFadeLayerTag, true);
  if (const rp::RefPtr<rp::Action> action = std::move(fadeAction)) stopAction(action.get());
}

void LevelLayer::moveFadeLayer(const rp::Point& point) {
  if (rp::Node* overlay = getChildByTag(kFadeLayerTag)) overlay->setPosition(point);
}

void LevelLayer::setMessage(std::string text, bool pause) {
  if (text.empty()) {
    removeFadeLayer();
    return;
  }
  rp::LayerColor* overlay = fade(true);
  // A message is read during play, so the view behind it stays as bright as it was.
  overlay->stopAllActions();
  if (text.size() > 1) std::replace(text.begin(), text.end() - 1, kMessageLineBreak, '\n');
  const rp::Size window = rp::Director::shared()->getWinSize();
  rp::LabelBMFont* label = makeOverlayLabel(text, rp::TextAlignment::Center);
  if (label) label->setScale(kMessageScale);
  addOverlayLabel(overlay, label, rp::Point(0.5f * window.width, kMessageY * window.height),
                  rp::FadeIn::create(kLabelFadeIn));
  if (pause && level) level->pause(true);
}

void LevelLayer::processTouches(const rp::TouchSet& touches, TouchHandler handler) {
  if (touches.empty() || !touches.front() || !handler) return;
  (this->*handler)(touches.front());
}

void LevelLayer::touchBegan(rp::Touch* touch) {
  const rp::Point point = locationInGLFromTouch(touch);
  if (joystickActive(*this) && inJoystickZone(point)) {
    joystickTouchId = touch->getId();
    joystickStart = point;
    joystickPosition = point;
    if (HudLayer* hud = getHud()) hud->beginTouch(point);
    return;
  }
  if (level) level->onTouchBegan(point);
}

void LevelLayer::touchMoved(rp::Touch* touch) {
  rp::Point point = locationInGLFromTouch(touch);
  if (drivesJoystick(*this, touch)) {
    joystickPosition = clipTouch(point);
    if (HudLayer* hud = getHud()) hud->updateTouch(joystickPosition);
    return;
  }
  if (level) level->onTouchMoved(point);
}

void LevelLayer::touchEnded(rp::Touch* touch) {
  const rp::Point point = locationInGLFromTouch(touch);
  if (drivesJoystick(*this, touch)) {
    joystickTouchId = -1;
    if (HudLayer* hud = getHud()) hud->cancelTouch();
    return;
  }
  if (level) level->onTouchEnded(point);
}

void LevelLayer::touchCancelled(rp::Touch* touch) {
  if (drivesJoystick(*this, touch)) {
    joystickTouchId = -1;
    if (HudLayer* hud = getHud()) hud->cancelTouch();
    return;
  }
  if (level) level->cancelTouch();
}

rp::Point LevelLayer::clipTouch(rp::Point& position) {
  rp::Point offset = position - joystickStart;
  const float length = offset.length();
  if (length > kTouchRadius) offset = offset * (kTouchRadius / length);
  position = joystickStart + offset;
  return position;
}

bool LevelLayer::getTouch(rp::Point& vector) {
  if (joystickTouchId == -1) return false;
  vector = joystickPosition - joystickStart;
  return true;
}

void LevelLayer::resetForTesting() {
  std::lock_guard<std::recursive_mutex> lock(GameEngine::getLaunchMutex());
  // The tables point into the app profile, so they go back first.
  kIsGod = false;
  kIsDoubleSize = false;
  kDoUpsize = false;
  kDoJoystick = false;
  kDefaultFont = kNormalFont;
  kPlayerSelected.store(-1);
  sMapOverride.clear();
  kLastLevel = kDefaultLastLevel;
  kZoom = kDefaultZoom;
  kSuccessMessageCount = kSuccessMessageSlots;
  std::copy(std::begin(kBuiltInMessages), std::end(kBuiltInMessages), std::begin(kMessages));
  LevelLayer* layer = instance.exchange(nullptr);
  const bool creationReferenceGiven = std::exchange(sCreationReferenceGiven, false);
  if (!layer) return;
  KITProfile::removeProfile(layer->appProfile.get());
  // The creation reference when no scene took it over, then the singleton's own (see Instance).
  if (!creationReferenceGiven) layer->release();
  layer->release();
}
