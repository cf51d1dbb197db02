#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "host/GameHostApp.h"
#include "host/HostApp.h"
#include "host/LevelMenuEntry.h"

namespace rp {

class LevelMenuLayer;
class Scene;

// The window's game: a level menu (LevelMenuLayer) in front of the game. The menu lists the
// catalogue through the functions the Android host's menu calls (LevelLayer::getLastLevel and
// getMaxLevel), and a chosen level becomes the current level (LevelLayer::setCurrentLevel) before
// the game screen starts. As on a phone, the game launches with its first screen: the first choice
// hands the surface to the game's surface entry (GameHostApp), later ones bring the game scene back
// and enter the level. When the game ends its screen (the back key calls Director::end) the menu
// comes back with fresh marks, the level just played selected; the back key in the menu finishes the
// run. The arrow keys and Enter drive the menu (LevelMenuLayer::onKey).
//
// Each entry shows the level's sport (its map's "sport" property), its picture (kPictureFormat) and
// its best score. The game keeps one best score for all levels ("maxScore"), so the menu keeps one
// per level of its own in the settings store (kBestScoreKeyFormat): the highest score above 0 seen
// while the level was played here, saved when the menu comes back and when the app goes.
//
// A choice is acted on at the start of the next frame, outside the director's input dispatch, so
// that a content error of the chosen level leaves through onFrame. A surface made again after the
// game launched takes the game's rebuild path, which enters the current level even from the menu;
// the desktop hosts only destroy the surface at the end of a run.
class LevelMenuHostApp final : public HostApp {
 public:
  // With `firstLevel` above 0 that level starts on the first frame, without the menu being shown.
  // The picture of the level named %s, under the resource directory.
  static constexpr const char* kPictureFormat = "previews/menu/%s.png";
  // The settings-store key of the best score of the level named %s.
  static constexpr const char* kBestScoreKeyFormat = "bestScore.%s";

  explicit LevelMenuHostApp(int firstLevel = 0);
  // Saves the best score of a level left by closing the window.
  ~LevelMenuHostApp() override;

  // The menu entries as the menu functions and the saved progress give them now.
  static std::vector<LevelMenuEntry> catalogueEntries();
  // The sport a map file names, "unknown" when it names none of Level::kSportNames or cannot be read.
  static std::string sportOfMap(const std::string& path);
  // The best score stored for the level named `name`, -1 when none is.
  static int getBestScore(const std::string& name);

  void onSurfaceSize(PixelSize size) override;
  void onSurfaceDestroyed() override;
  void onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) override;
  void onTilt(float x, float y, float z) override;
  void onBack() override;
  void onKey(HostKey key) override;
  void onBackground() override;
  void onForeground() override;
  void onFrame(double dt) override;
  void render(PixelSize size) override;
  Point viewPointFromDesign(Point design) const override;
  bool isFinished() const override { return quit_; }
  // "name": "menu", "screen": "menu" or "game", "levelsStarted": the chosen levels in order.
  nlohmann::json details() const override;
  nlohmann::json drawing() const override { return game_.drawing(); }

  bool isShowingMenu() const { return !inGame_; }
  // The menu being shown, or null during the game.
  LevelMenuLayer* getMenuLayer() const { return inGame_ ? nullptr : menu_.get(); }

 private:
  void showMenu();
  void startLevel(int level);
  // Notes the playing level's score, and stores it when it beats the level's best.
  void watchScore();
  void saveBestScore();

  GameHostApp game_;
  RefPtr<LevelMenuLayer> menu_;
  // The scene the game launched with; the director keeps it while the menu runs.
  RefPtr<Scene> gameScene_;
  PixelSize surface_;
  bool launched_ = false;
  bool inGame_ = false;
  bool quit_ = false;
  int chosenLevel_ = 0;
  std::vector<int> levelsStarted_;
  // The level being played from the menu and the best score seen in it; 0 and -1 between levels.
  int playing_ = 0;
  int playingBest_ = -1;
};

}  // namespace rp
