#include "host/LevelMenuHostApp.h"

#include <stdexcept>
#include <utility>

#include "Game/LevelLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/LevelMenuLayer.h"
#include "kit/KITApp.h"

namespace rp {

LevelMenuHostApp::LevelMenuHostApp(int firstLevel) : chosenLevel_(firstLevel) {}

LevelMenuHostApp::~LevelMenuHostApp() = default;

std::vector<LevelMenuEntry> LevelMenuHostApp::catalogueEntries() {
  LevelLayer* layer = LevelLayer::Instance();
  const int completed = LevelLayer::getMaxLevel();
  std::vector<LevelMenuEntry> entries;
  for (int level = 1; level <= LevelLayer::getLastLevel(); ++level) {
    entries.push_back({level, layer->getLevelNameString(level), level <= completed});
  }
  return entries;
}

void LevelMenuHostApp::onSurfaceSize(PixelSize size) {
  surface_ = size;
  if (launched_) {
    game_.onSurfaceSize(size);
    return;
  }
  // Until the game launches the window has no design resolution: the menu is laid out in the
  // frame's points, so a new frame size needs a new layout.
  Director::shared()->setFrameSize(static_cast<float>(size.width), static_cast<float>(size.height));
  if (chosenLevel_ == 0) showMenu();
}

void LevelMenuHostApp::onSurfaceDestroyed() { game_.onSurfaceDestroyed(); }

void LevelMenuHostApp::onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) {
  game_.onTouches(phase, touches);
}

void LevelMenuHostApp::onTilt(float x, float y, float z) { game_.onTilt(x, y, z); }

void LevelMenuHostApp::onBack() { game_.onBack(); }

void LevelMenuHostApp::onBackground() {
  if (launched_) {
    game_.onBackground();
  } else {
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
  if (chosenLevel_ > 0) startLevel(std::exchange(chosenLevel_, 0));
  game_.onFrame(dt);
  if (game_.isFinished()) {
    game_.continueAfterEnd();
    showMenu();
  }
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
  LevelMenuLayer* menu = LevelMenuLayer::create(
      catalogueEntries(), [this](int level) { chosenLevel_ = level; }, [this] { quit_ = true; });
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
  LevelLayer::setCurrentLevel(level);
  levelsStarted_.push_back(level);
  inGame_ = true;
  menu_.reset();
  if (!launched_) {
    launched_ = true;
    game_.onSurfaceSize(surface_);
    gameScene_ = dynamic_cast<Scene*>(LevelLayer::Instance()->getParent());
    if (!gameScene_) throw std::logic_error("the game launched without its scene");
    return;
  }
  KITApp::runScene(gameScene_.get());
  LevelLayer::enterLevel();
}

}  // namespace rp
