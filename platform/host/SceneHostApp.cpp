/*
 * Connects the host's callbacks to the shared Director and draws whatever scene it is running. The
 * scene state lives in the director; this class keeps just the renderer, the figures of the last
 * drawn frame, a frame count and the finished flag. onFrame advances the game and render draws the
 * result, so the two are separate steps.
 */
#include "host/SceneHostApp.h"

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace rp {

SceneHostApp::SceneHostApp() = default;

SceneHostApp::~SceneHostApp() = default;

void SceneHostApp::onSurfaceSize(PixelSize size) {
  Director::shared()->setFrameSize(static_cast<float>(size.width), static_cast<float>(size.height));
}

// lastStats_ is kept, so drawing() goes on reporting the last frame. The next render makes a new
// renderer.
void SceneHostApp::onSurfaceDestroyed() { renderer_.reset(); }

void SceneHostApp::onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) {
  std::vector<Director::TouchPoint> points;
  points.reserve(touches.size());
  for (const HostTouch& touch : touches) points.push_back({touch.id, touch.location.x, touch.location.y});
  Director* director = Director::shared();
  switch (phase) {
    case HostTouchPhase::kBegan: director->handleTouchesBegan(points); break;
    case HostTouchPhase::kMoved: director->handleTouchesMoved(points); break;
    case HostTouchPhase::kEnded: director->handleTouchesEnded(points); break;
    case HostTouchPhase::kCancelled: director->handleTouchesCancelled(points); break;
  }
}

void SceneHostApp::onTilt(float x, float y, float z) {
  Director::shared()->handleAcceleration(x, y, z, Clock::nowSeconds());
}

void SceneHostApp::onBack() { Director::shared()->handleKeyBack(); }

void SceneHostApp::onBackground() { Director::shared()->stopAnimation(); }

void SceneHostApp::onForeground() { Director::shared()->startAnimation(); }

void SceneHostApp::onFrame(double dt) {
  Director* director = Director::shared();
  director->mainLoop(static_cast<float>(dt));
  ++frames_;
  // Asked after mainLoop, so an end requested during this frame counts at once. The flag then
  // stays set until continueAfterEnd clears it.
  if (director->takeEndRequest()) finished_ = true;
}

void SceneHostApp::continueAfterEnd() { finished_ = false; }

void SceneHostApp::render(PixelSize size) {
  if (!renderer_) renderer_ = std::make_unique<Renderer>();
  renderer_->render(Director::shared()->getRunningScene(), size);
  lastStats_ = renderer_->getLastFrameStats();
}

Point SceneHostApp::viewPointFromDesign(Point design) const {
  // The inverse of Director::convertToGL: design points scaled into the viewport, y flipped to
  // count from the frame's top.
  const Director* director = Director::shared();
  const Rect viewport = director->getViewportRect();
  const Size win = director->getWinSize();
  // With a 480 by 320 design in a 1280 by 640 frame and a 960 by 640 viewport starting at x 160,
  // the scale is 2 and design point (100, 50) becomes (360, 540). A design size of zero width uses
  // scale 1 to avoid the division.
  const float scale = win.width > 0 ? viewport.size.width / win.width : 1;
  return {viewport.getMinX() + design.x * scale,
          director->getFrameSize().height - viewport.getMaxY() + (win.height - design.y) * scale};
}

nlohmann::json SceneHostApp::details() const {
  return {{"name", "scene"}, {"frames", frames_}};
}

nlohmann::json SceneHostApp::drawing() const {
  return {
      {"drawCalls", lastStats_.drawCalls},
      {"spritesDrawn", lastStats_.spritesDrawn},
      {"distinctTextures", lastStats_.distinctTextures},
  };
}

}  // namespace rp
