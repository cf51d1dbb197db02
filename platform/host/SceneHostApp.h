#pragma once

#include <memory>

#include "host/HostApp.h"
#include "render/Renderer.h"

namespace rp {

// Plays the scene the director runs: the surface's size becomes the director's frame size, each
// frame is one Director::mainLoop, input goes to the director's handlers (which convert view pixels
// to design points and deliver them to the layers), and the running scene is drawn with a Renderer.
// Going to the background stops the director's frame loop and coming back starts it again, as a
// phone does with an app it hides. The run is finished once the game calls Director::end().
class SceneHostApp final : public HostApp {
 public:
  SceneHostApp();
  ~SceneHostApp() override;

  void onSurfaceSize(PixelSize size) override;
  void onSurfaceDestroyed() override;
  void onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) override;
  void onTilt(float x, float y, float z) override;
  void onBack() override;
  void onBackground() override;
  void onForeground() override;
  void onFrame(double dt) override;
  void render(PixelSize size) override;
  Point viewPointFromDesign(Point design) const override;
  bool isFinished() const override { return finished_; }
  // The frames run.
  nlohmann::json details() const override;
  // The last frame drawn's "drawCalls", "spritesDrawn" and "distinctTextures" (0 before any).
  nlohmann::json drawing() const override;

  // The game ended its screen and the host shows another one instead of stopping: the run goes on,
  // and the next Director::end() finishes it again.
  void continueAfterEnd();

  // Null until the first frame is drawn, and after the surface is gone.
  Renderer* getRenderer() const { return renderer_.get(); }

 private:
  std::unique_ptr<Renderer> renderer_;
  Renderer::FrameStats lastStats_;
  int frames_ = 0;
  bool finished_ = false;
};

}  // namespace rp
