#include "host/GameHostApp.h"

#include <algorithm>
#include <utility>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GraphicsHooks.h"
#include "engine/sprites/TextureCache.h"
#include "render/GLHelpers.h"
#include "render/GLStateCache.h"
#include "render/ShaderCache.h"

namespace rp {

GameHostApp::GameHostApp(std::string map) : map_(std::move(map)) {
  if (!map_.empty()) LevelLayer::setMapOverride(map_);
  GraphicsHooks::setRebuildResources([this] {
    if (Renderer* renderer = scene_.getRenderer()) {
      renderer->rebuildAfterSurfaceLoss();
      return;
    }
    // No renderer has drawn on the new surface yet; the first one uploads what it draws.
    GLStateCache::shared().invalidate();
    ShaderCache::shared().reloadDefaultShaders();
    TextureCache::shared().reloadAllTextures();
  });
  GraphicsHooks::setResetDefaultState([] { resetDefaultGLState(); });
  GraphicsHooks::setMaxTextureSize([] { return maxTextureSize(); });
}

GameHostApp::~GameHostApp() {
  GraphicsHooks::clear();
  if (!map_.empty()) LevelLayer::setMapOverride("");
}

void GameHostApp::onSurfaceSize(PixelSize size) {
  if (hasSurface_) {
    scene_.onSurfaceSize(size);
    return;
  }
  hasSurface_ = true;
  GameEngine::initSurface(size.width, size.height);
}

void GameHostApp::onSurfaceDestroyed() {
  scene_.onSurfaceDestroyed();
  hasSurface_ = false;
}

void GameHostApp::onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) {
  scene_.onTouches(phase, touches);
}

void GameHostApp::onTilt(float x, float y, float z) { scene_.onTilt(x, y, z); }

void GameHostApp::onBack() { scene_.onBack(); }

void GameHostApp::onBackground() {
  if (KITApp* app = KITApp::sharedApp()) app->applicationDidEnterBackground();
}

void GameHostApp::onForeground() {
  if (KITApp* app = KITApp::sharedApp()) app->applicationWillEnterForeground();
}

void GameHostApp::onFrame(double dt) {
  scene_.onFrame(dt);
  watchLevel();
}

void GameHostApp::watchLevel() {
  LevelLayer* layer = LevelLayer::instance.load();
  const Level* level = layer ? layer->getLevel() : nullptr;
  if (!level || !level->getIsComplete()) resultLevelLoaded_ = false;
  if (!level) return;
  if (level_.is_null()) {
    if (!map_.empty()) {
      level_ = {{"map", map_}};
    } else {
      // A stored name outside the catalogue plays level 1, as the catalogue clamps its numbers.
      const int number = std::max(1, layer->getLevelNumber(nullptr));
      level_ = {{"number", number}, {"name", layer->getLevelNameString(number)}};
    }
  }
  if (result_ == "none") {
    score_ = level->getScore();
    if (level->getIsComplete()) {
      result_ = level->getIsCompleteSuccess() ? "success" : "fail";
      resultLevelLoaded_ = true;
    }
  } else if (resultLevelLoaded_) {
    score_ = level->getScore();
  }
}

void GameHostApp::render(PixelSize size) { scene_.render(size); }

Point GameHostApp::viewPointFromDesign(Point design) const { return scene_.viewPointFromDesign(design); }

nlohmann::json GameHostApp::details() const {
  nlohmann::json details = scene_.details();
  details["name"] = "game";
  const LevelLayer* layer = LevelLayer::instance.load();
  details["sport"] = layer && layer->getLevel() ? layer->getLevel()->getSportName() : "none";
  return details;
}

nlohmann::json GameHostApp::outcome() const { return {{"level", level_}, {"result", result_}, {"score", score_}}; }

}  // namespace rp
