/*
 * Alternates between the level menu and the game. The menu stores a choice in chosenLevel_, the
 * next onFrame() starts that level, and when the game reports its end the score is saved and a new
 * menu is shown. The game is launched once, with the first level, and its scene is kept and run
 * again for later ones. playing_ and playingBest_ carry the level in play and its highest score
 * until saveBestScore() stores them.
 */
#include "host/LevelMenuHostApp.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/LevelMenuLayer.h"
#include "kit/KITApp.h"

namespace rp {
namespace {

// The first snprintf only measures and the second writes. With "%s.x" and "abc" the length is 5,
// the buffer gets 6 characters for the closing zero, and pop_back() removes that again. `format`
// must take exactly one string.
std::string formatted(const char* format, const std::string& name) {
  const int length = std::snprintf(nullptr, 0, format, name.c_str());
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, name.c_str());
  text.pop_back();
  return text;
}

}  // namespace

// With 0 the first onSurfaceSize() shows the menu; a positive level skips it and starts on the
// first frame.
LevelMenuHostApp::LevelMenuHostApp(int firstLevel) : chosenLevel_(firstLevel) {}

// Keeps the score of a level that is still being played when the program quits.
LevelMenuHostApp::~LevelMenuHostApp() { saveBestScore(); }

// Runs again for each new menu, so a score or completion gained since the last one shows up.
std::vector<LevelMenuEntry> LevelMenuHostApp::catalogueEntries() {
  LevelLayer* layer = LevelLayer::Instance();
  const int completed = LevelLayer::getMaxLevel();
  std::vector<LevelMenuEntry> entries;
  for (int level = 1; level <= LevelLayer::getLastLevel(); ++level) {
    const std::string name = layer->getLevelNameString(level);
    entries.push_back({level, name,
                       sportOfMap(FileUtils::shared().fullPathForFilename(layer->getLevelPathString(level))),
                       level <= completed, getBestScore(name), formatted(kPictureFormat, name)});
  }
  return entries;
}

std::string LevelMenuHostApp::sportOfMap(const std::string& path) {
  // Only the map's properties are wanted, not its layers, tilesets and objects.
  pugi::xml_document document;
  const std::string unknown = Level::kSportNames[kSportUnknown];
  if (!document.load_file(path.c_str())) return unknown;
  // pugixml returns empty nodes for missing ones, and their value is an empty string, so the chain
  // needs no null checks.
  const char* sport = document.child("map").child("properties").find_child_by_attribute("property", "name", "sport")
                          .attribute("value")
                          .value();
  // The known sports are the indexes below kSportUnknown; a map with any other value is reported
  // as unknown.
  for (int index = 0; index < kSportUnknown; ++index) {
    if (std::strcmp(sport, Level::kSportNames[index]) == 0) return sport;
  }
  return unknown;
}

int LevelMenuHostApp::getBestScore(const std::string& name) {
  return SettingsStore::shared().getIntegerForKey(formatted(kBestScoreKeyFormat, name), -1);
}

void LevelMenuHostApp::onSurfaceSize(PixelSize size) {
  // Kept because the game gets its first size only when it launches, which may be long after this
  // call.
  surface_ = size;
  if (launched_) {
    game_.onSurfaceSize(size);
    return;
  }
  // Until the game launches the window has no design resolution: the menu is laid out in the
  // frame's points, so a new frame size needs a new layout.
  Director::shared()->setFrameSize(static_cast<float>(size.width), static_cast<float>(size.height));
  // With a level already chosen, the menu would be replaced on the next frame, so none is built.
  if (chosenLevel_ == 0) showMenu();
}

void LevelMenuHostApp::onSurfaceDestroyed() { game_.onSurfaceDestroyed(); }

void LevelMenuHostApp::onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) {
  game_.onTouches(phase, touches);
}

void LevelMenuHostApp::onTilt(float x, float y, float z) { game_.onTilt(x, y, z); }

void LevelMenuHostApp::onBack() { game_.onBack(); }

void LevelMenuHostApp::onKey(HostKey key) {
  if (!inGame_ && menu_) menu_->onKey(key);
}

void LevelMenuHostApp::onBackground() {
  if (launched_) {
    game_.onBackground();
  } else {
    // Before the launch the game is not told about the background, and the director is stopped
    // directly.
    Director::shared()->stopAnimation();
  }
}

void LevelMenuHostApp::onForeground() {
  if (launched_) {
    game_.onForeground();
  } else {
    Director::shared()->startAnimation();
  }
}

void LevelMenuHostApp::onFrame(double dt) {
  // The choice is cleared as it is taken, so a level starts once and not on every following frame.
  if (chosenLevel_ > 0) startLevel(std::exchange(chosenLevel_, 0));
  game_.onFrame(dt);
  // Read after the game's frame and before the end is handled, so points won in the last frame
  // still count.
  if (inGame_) watchScore();
  if (game_.isFinished()) {
    game_.continueAfterEnd();
    // Saved before the menu is built, because the menu's entries read the stored best scores.
    saveBestScore();
    showMenu();
  }
}

void LevelMenuHostApp::watchScore() {
  const LevelLayer* layer = LevelLayer::instance.load();
  if (layer && layer->getLevel()) playingBest_ = std::max(playingBest_, layer->getLevel()->getScore());
}

// Does nothing when no level is in play, so the destructor can call it after a level has already
// been saved. With 300 stored, a run that reached 250 changes nothing, and one that reached 320
// replaces it.
void LevelMenuHostApp::saveBestScore() {
  if (playing_ == 0) return;
  const std::string name = LevelLayer::Instance()->getLevelNameString(playing_);
  // As the game's own best score, a level played without a point has none.
  if (playingBest_ > 0 && playingBest_ > getBestScore(name)) {
    SettingsStore& store = SettingsStore::shared();
    store.setIntegerForKey(formatted(kBestScoreKeyFormat, name), playingBest_);
    store.flush();
  }
  // Marks the level as saved; a second call returns at the top.
  playing_ = 0;
  playingBest_ = -1;
}

void LevelMenuHostApp::render(PixelSize size) { game_.render(size); }

Point LevelMenuHostApp::viewPointFromDesign(Point design) const { return game_.viewPointFromDesign(design); }

nlohmann::json LevelMenuHostApp::details() const {
  nlohmann::json details = game_.details();
  details["name"] = "menu";
  details["screen"] = inGame_ ? "game" : "menu";
  details["levelsStarted"] = levelsStarted_;
  return details;
}

void LevelMenuHostApp::showMenu() {
  const int current = LevelLayer::Instance()->getLevelNumber(nullptr);
  // The level callback only stores the number and onFrame() acts on it later, so the menu is not
  // replaced from inside its own callback.
  LevelMenuLayer* menu = LevelMenuLayer::create(
      catalogueEntries(), current, [this](int level) { chosenLevel_ = level; }, [this] { quit_ = true; });
  if (!menu) throw std::runtime_error(std::string("the level menu cannot load its font ") + LevelMenuLayer::kFontFile);
  menu_ = menu;
  Scene* scene = Scene::create();
  scene->addChild(menu);
  KITApp::runScene(scene);
  // Leaving the game paused the director; the menu has no frame loop of its own to pause.
  Director::shared()->resume();
  inGame_ = false;
}

void LevelMenuHostApp::startLevel(int level) {
  // Set before the launch or enterLevel() below, so that either one finds the chosen level as the
  // current one.
  LevelLayer::setCurrentLevel(level);
  levelsStarted_.push_back(level);
  playing_ = level;
  playingBest_ = -1;
  inGame_ = true;
  menu_.reset();
  if (!launched_) {
    // The first level takes this path: passing on the stored surface size launches the game, after
    // which the parent of its layer is the scene to keep. It returns early because the scene
    // switch and enterLevel() below are for a game that is already launched.
    launched_ = true;
    game_.onSurfaceSize(surface_);
    gameScene_ = dynamic_cast<Scene*>(LevelLayer::Instance()->getParent());
    if (!gameScene_) throw std::logic_error("the game launched without its scene");
    return;
  }
  // Later levels bring the kept scene back in place of the menu before entering the level.
  KITApp::runScene(gameScene_.get());
  LevelLayer::enterLevel();
}

}  // namespace rp
