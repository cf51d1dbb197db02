#pragma once

#include "host/HostApp.h"
#include "host/SceneHostApp.h"

namespace rp {

// Plays the game itself, started the way a phone starts it: the first drawing surface goes to the
// game's surface entry (GameEngine::initSurface), which launches the game and enters the current
// level; a surface made after the previous one was destroyed goes there too and takes its rebuild
// path. A surface that only changes size resizes the frame. Frames, input and drawing are those of
// any scene the director runs (SceneHostApp); going to the background and back goes through the
// game's application hooks. The graphics hooks the game's entry relies on are the renderer's. The
// run is finished once the game calls Director::end() (the back key).
class GameHostApp final : public HostApp {
 public:
  GameHostApp();
  // Removes the graphics hooks, which point at this object.
  ~GameHostApp() override;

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
  bool isFinished() const override { return scene_.isFinished(); }
  // The frames run, the level being played (its sport, or "none" once it was left) and the last
  // frame's draw statistics.
  nlohmann::json result() const override;

 private:
  SceneHostApp scene_;
  bool hasSurface_ = false;
};

}  // namespace rp
