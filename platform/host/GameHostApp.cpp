#include "host/GameHostApp.h"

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

GameHostApp::GameHostApp() {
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

GameHostApp::~GameHostApp() { GraphicsHooks::clear(); }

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

void GameHostApp::onFrame(double dt) { scene_.onFrame(dt); }

void GameHostApp::render(PixelSize size) { scene_.render(size); }

Point GameHostApp::viewPointFromDesign(Point design) const { return scene_.viewPointFromDesign(design); }

nlohmann::json GameHostApp::result() const {
  nlohmann::json result = scene_.result();
  result["app"] = "game";
  const LevelLayer* layer = LevelLayer::instance.load();
  result["sport"] = layer && layer->level ? layer->level->getSportName() : "none";
  return result;
}

}  // namespace rp
