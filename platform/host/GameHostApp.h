#pragma once

#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "host/HostApp.h"
#include "host/SceneHostApp.h"

namespace rp {

class ContentErrorLayer;
class MapWatcher;

// Plays the game itself, started the way a phone starts it: the first drawing surface goes to the
// game's surface entry (GameEngine::initSurface), which launches the game and enters the current
// level; a surface made after the previous one was destroyed goes there too and takes its rebuild
// path. A surface that only changes size resizes the frame. Frames, input and drawing are those of
// any scene the director runs (SceneHostApp); going to the background and back goes through the
// game's application hooks. The graphics hooks the game's entry relies on are the renderer's. The
// run is finished once the game calls Director::end() (the back key).
//
// After every frame the app looks at the level being played. The game replaces a completed level
// by a fresh one, so the result is that of the first level seen complete.
//
// A watched map (MapWatcher) is loaded again at the start of the first frame after a save of it,
// or of a file it uses, has settled. A content error of the map, at launch or at a reload, does not
// end the run: the game scene shows it (ContentErrorLayer) until a save loads the level again.
class GameHostApp final : public HostApp {
 public:
  // With a map path, every level load plays that map (with level 1's assets) for as long as the
  // app exists (LevelLayer::setMapOverride); empty plays the catalogue. `watch` (with a map only)
  // reloads the map whenever it is saved; it throws std::system_error when files cannot be watched.
  explicit GameHostApp(std::string map = {}, bool watch = false);
  // Removes the graphics hooks, which point at this object, and the map override.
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
  // The frames run and the level being played (its sport, or "none" once it was left).
  nlohmann::json details() const override;
  nlohmann::json drawing() const override { return scene_.drawing(); }
  // "level": {"number", "name"} of the catalogue level played first, or {"map": path}; null before
  // any level was loaded. "result": "success" or "fail" from the first completed level, "none"
  // while none completed. "score": that level's score, or the playing level's while none completed.
  // "player": that level's player as last seen, its "position" (level points), "velocity" (m/s),
  // "state" and "alive"; null before any. "events": what happened in that level, each with its
  // "frame" (the level's update number) and "event" name, and "type" for a pickup, "points" for a
  // score, "cause" for a death, "result" for the completion. "obstacles", only when that level is
  // endless: the obstacles its generator "generated" ahead, the player "passed" and it "removed"
  // behind the view.
  nlohmann::json outcome() const override;

  // See SceneHostApp::continueAfterEnd.
  void continueAfterEnd() { scene_.continueAfterEnd(); }

  // The content error being shown in place of the watched map's level, or null.
  ContentErrorLayer* getContentError() const { return error_.get(); }
  // How often the watched map was loaded again, successfully or not.
  int getReloadCount() const { return reloads_; }

 private:
  void watchLevel();
  // The game's surface entry; with a watcher a content error of the map is shown instead of ending
  // the run, once the game itself launched.
  void enterGame(PixelSize size);
  void reloadMap();
  void showContentError(const std::string& message);
  void hideContentError();

  SceneHostApp scene_;
  bool hasSurface_ = false;
  std::string map_;
  nlohmann::json level_;
  std::string result_ = "none";
  int score_ = 0;
  nlohmann::json player_;
  nlohmann::json events_ = nlohmann::json::array();
  // The obstacle counts of that level when it is endless; null for every other level.
  nlohmann::json obstacles_;
  // The completed level whose result was taken is still the one loaded, so its score still counts.
  bool resultLevelLoaded_ = false;
  std::unique_ptr<MapWatcher> watcher_;
  RefPtr<ContentErrorLayer> error_;
  int reloads_ = 0;
};

}  // namespace rp
