/*
 * Carries the application from launch to destruction and derives the screen flags that the static
 * helpers read. Launching records the time, configures the director, measures the window and then
 * calls startApp, so the flags are settled before the game builds its first scene. Flags and
 * measurements are static and begin as non-HD with a scale of 1, which is what a query made before
 * setupGraphics gets.
 */
#include "kit/KITApp.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GraphicsHooks.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "kit/KITProfile.h"

namespace {

constexpr double kFrameInterval = 1.0 / 60;
constexpr float kHDLongSide = 960;
constexpr float kIPadLongSide = 1024;
constexpr float kDoubleHDLongSide = 2048;

KITApp* sSharedApp = nullptr;

}  // namespace

double KITApp::launchTime = 0;
bool KITApp::hd = false;
bool KITApp::iPad = false;
bool KITApp::doubleHD = false;
bool KITApp::retinaEnabled = false;
float KITApp::scaleFactor = 1;
float KITApp::longSidePixels = 0;
float KITApp::longSidePoints = 0;

KITApp* KITApp::sharedApp() { return sSharedApp; }

KITApp::KITApp() { sSharedApp = this; }

KITApp::~KITApp() {
  rp::AudioEngine::shared().end();
  KITProfile::purge();
  // A second app constructed later takes over the shared pointer, so the older one must not clear
  // it when it goes.
  if (sSharedApp == this) sSharedApp = nullptr;
}

bool KITApp::applicationDidFinishLaunching() {
  launch();
  return true;
}

void KITApp::applicationDidEnterBackground() {
  rp::Director::shared()->stopAnimation();
  rp::AudioEngine::shared().pauseBackgroundMusic();
  pauseApp();
}

void KITApp::applicationWillEnterForeground() {
  rp::Director::shared()->startAnimation();
  rp::AudioEngine::shared().resumeBackgroundMusic();
  resumeApp();
}

void KITApp::launch() {
  launchTime = getCurrentTimeInSeconds();
  setupGraphics();
  startApp();
}

void KITApp::setupGraphics() {
  rp::Director* director = rp::Director::shared();
  setAnimationInterval(kFrameInterval);
  // Stored before setupConstants runs, because isHDNonRetina reads it there to choose the scale.
  retinaEnabled = director->enableRetinaDisplay(false);
  const rp::Size pixels = director->getWinSizeInPixels();
  const rp::Size points = director->getWinSize();
  longSidePixels = std::max(pixels.width, pixels.height);
  longSidePoints = std::max(points.width, points.height);
  director->setDisplayStats(false);
  rp::FileUtils::shared().setPopupNotify(false);
  setupConstants();
}

void KITApp::setupConstants() {
  hd = longSidePixels >= kHDLongSide;
  // Pixels and points must both reach 1024: a long side of 1136 pixels and 568 points is hd but
  // not iPad, while 2048 pixels and 1024 points sets all three flags.
  iPad = longSidePixels >= kIPadLongSide && longSidePoints >= kIPadLongSide;
  doubleHD = longSidePixels >= kDoubleHDLongSide;
  scaleFactor = isHDNonRetina() ? 2.0f : 1.0f;
}

// The fade is handed over as a scene itself, so it also works as the first scene to run.
void KITApp::fadeToScene(rp::Scene* scene, float duration) { runScene(rp::TransitionFade::create(duration, scene)); }

void KITApp::runScene(rp::Scene* scene) {
  rp::Director* director = rp::Director::shared();
  if (director->getRunningScene()) {
    director->replaceScene(scene);
  } else {
    director->runWithScene(scene);
  }
}

bool KITApp::resourceExists(const std::string&) { return false; }

bool KITApp::spriteFrameExists(const std::string& name) {
  return rp::SpriteFrameCache::shared().spriteFrameByName(name) != nullptr;
}

rp::Point KITApp::centralize(rp::Point point) {
  const rp::Size visible = rp::Director::shared()->getVisibleSize();
  // With scaleFactor 2 and a visible size of 960 by 640, the point (10, -20) becomes (20 + 480,
  // -40 + 320) = (500, 280).
  return {scaleFactor * point.x + visible.width / 2, scaleFactor * point.y + visible.height / 2};
}

float KITApp::scale(float value) { return scaleFactor * value; }

int KITApp::maxTextureSize() { return rp::GraphicsHooks::maxTextureSize(); }

double KITApp::getCurrentTimeInSeconds() {
  const rp::TimeOfDay now = rp::Clock::timeOfDay();
  // The microseconds become a double before the division, since dividing integers would drop the
  // fraction: 5 s and 250000 us give 5.25.
  return static_cast<double>(now.seconds) + static_cast<double>(now.microseconds) / 1'000'000;
}

double KITApp::getAppRunTime() { return launchTime == 0 ? 0 : getCurrentTimeInSeconds() - launchTime; }
