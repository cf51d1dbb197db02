/*
 * Launches the game on the first drawing surface and revives it on later ones. A launch runs from
 * initSurface through run() to applicationDidFinishLaunching, which settles the shared screen
 * constants before it runs the scene. Those constants are static, so a failed launch has to put
 * them back.
 */
#include "Game/GameEngine.h"

#include <memory>
#include <utility>

#include "Game/LevelLayer.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GraphicsHooks.h"
#include "kit/KITSupport.h"

rp::Size GameEngine::kTargetScreenSize{480, 320};
rp::Size GameEngine::kResolutionScale{1, 1};
float GameEngine::kPixelsPerMeter = 32;

void GameEngine::setResourceDir() { rp::FileUtils::shared().setResourceDirectory("art"); }

std::string GameEngine::filenameFromPath(std::string path) { return KITFilenameFromPath(std::move(path)); }

// Recursive because the launch holds it while applicationDidFinishLaunching makes the game layer,
// and making the layer takes it too on the same thread. The local static is constructed once, even
// if two threads arrive together.
std::recursive_mutex& GameEngine::getLaunchMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

void GameEngine::initSurface(int width, int height) {
  rp::Director* director = rp::Director::shared();
  if (!sharedApp()) {
    std::lock_guard<std::recursive_mutex> launching(getLaunchMutex());
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    const rp::Size target = kTargetScreenSize;
    const rp::Size resolution = kResolutionScale;
    const float pixelsPerMeter = kPixelsPerMeter;
    // The unique_ptr owns the application until run() returns, so an exception destroys it and
    // sharedApp() does not keep a half-launched game.
    auto app = std::make_unique<GameEngine>();
    try {
      app->run();
    } catch (...) {
      // Launching again must not double the screen constants a second time.
      kTargetScreenSize = target;
      kResolutionScale = resolution;
      kPixelsPerMeter = pixelsPerMeter;
      throw;
    }
    // The application lives until the process ends.
    app.release();
  } else {
    rp::GraphicsHooks::rebuildResources();
    rp::NotificationCenter::shared().postNotification("event_come_to_foreground");
    rp::GraphicsHooks::resetDefaultState();
  }
  LevelLayer::enterLevel();
}

GameEngine::GameEngine() = default;

GameEngine::~GameEngine() = default;

bool GameEngine::applicationDidFinishLaunching() {
  KITApp::applicationDidFinishLaunching();
  setResourceDir();
  LevelLayer::Instance();
  // Doubling has to come before the widths below, which are derived from the target height.
  if (LevelLayer::kIsDoubleSize) {
    kTargetScreenSize = rp::Size(kTargetScreenSize.width * 2, kTargetScreenSize.height * 2);
    kPixelsPerMeter = 64;
  }
  rp::Director* director = rp::Director::shared();
  director->setProjection(rp::Projection::k2D);
  const rp::Size window = director->getWinSizeInPixels();
  const float aspect = window.width / window.height;
  // In a 1920 × 1080 window the aspect is 1.778, so a height of 320 gives a design width of 569
  // and a scale of 569 / 480 = 1.185. Doubling both target sides leaves this scale unchanged.
  kResolutionScale.width = kTargetScreenSize.height * aspect / kTargetScreenSize.width;
  if (getTargetPlatform() == rp::TargetPlatform::kAndroid) {
    const float designWidth = kTargetScreenSize.height * aspect;
    rp::log("screen: %.fx%.f", designWidth, kTargetScreenSize.height);
    director->setDesignResolutionSize(designWidth, kTargetScreenSize.height, rp::ResolutionPolicy::kShowAll);
  }
  runScene(LevelLayer::scene());
  return true;
}
