#pragma once

#include <atomic>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

class HudLayer;
class KITProfile;
class Level;

namespace rp {
class Action;
class LayerColor;
class Scene;
class String;
}  // namespace rp

// The one game layer of the process. It holds the app settings of the "App" profile, turns level
// numbers into names, map paths and asset names through the profile's "levels" catalogue, and keeps
// the player's progress in the settings store for the host's menu. It owns the level being played,
// hands it (or the touch joystick) the touches, and shows the result screen, messages and fades in
// an overlay above it.
//
// Threads: the game uses the layer on the renderer thread. The host's menu thread reaches it only
// through the statics getMaxLevel, setCurrentLevel, getUserInfoInt, getUserInfoString and
// setPlayerSelected. Those create the singleton when it does not exist yet (the host's menu normally
// runs before the game screen starts the renderer) under GameEngine's launch lock, so never while
// the renderer thread launches the game, and otherwise only read the app
// profile, which nothing changes once it is loaded, without retaining, releasing or autoreleasing
// any of its objects; the settings store takes its own lock. The operations that return an
// autoreleased object or a C text held by one (getLevelName, getLevelPath, getAssetName,
// getAttribute...) are for the renderer thread, whose frame drains the pool.
class LevelLayer : public rp::Layer {
 public:
  // One of the four per-touch handlers, which processTouches calls for the touch it picks.
  using TouchHandler = void (LevelLayer::*)(rp::Touch* touch);

  // App flags, set while the app profile is read; they only ever change from false to true.
  static bool kIsGod;
  static bool kIsDoubleSize;
  static bool kDoUpsize;
  static bool kDoJoystick;
  static const char* kDefaultFont;
  // The player chosen in the host's menu, -1 for none. The menu thread writes it at any time.
  static std::atomic<int> kPlayerSelected;
  // Radius in points of the touch joystick.
  static constexpr int kTouchRadius = 32;
  // The fade layer's tag and z-order among the game layer's children: above the level.
  static constexpr int kFadeLayerTag = 11;
  static constexpr int kFadeLayerZ = 900;
  // Settings-store keys of getUserInfoInt and getUserInfoString, by index.
  static const char* const kInfoKeyNames[4];

  // Null until the first Instance().
  static std::atomic<LevelLayer*> instance;

  // The singleton, created on the first call (which loads the app profile) and retained once. When
  // creation fails with a content error nothing is kept, so a later call tries again.
  static LevelLayer* Instance();
  LevelLayer();
  ~LevelLayer() override;

  // Each multi-touch event is reduced to its first touch.
  void ccTouchesBegan(const rp::TouchSet& touches, rp::Event* event) override;
  void ccTouchesMoved(const rp::TouchSet& touches, rp::Event* event) override;
  void ccTouchesEnded(const rp::TouchSet& touches, rp::Event* event) override;
  void ccTouchesCancelled(const rp::TouchSet& touches, rp::Event* event) override;
  // Sideways tilt steers the player of a loaded level.
  void didAccelerate(const rp::Acceleration& acceleration) override;
  void keyBackClicked() override;
  // Calls `handler` for the first touch of `touches`; an empty set calls nothing.
  virtual void processTouches(const rp::TouchSet& touches, TouchHandler handler);
  // While the joystick is active (on in the app settings, level not complete), a touch that begins
  // in the lower-left joystick zone drives the stick until it ends, and the HUD's joystick images
  // follow it; every other touch goes to the level's touch model. Touches on HUD buttons never
  // arrive here.
  virtual void touchBegan(rp::Touch* touch);
  virtual void touchMoved(rp::Touch* touch);
  virtual void touchEnded(rp::Touch* touch);
  // As touchEnded, but a touch that is not the joystick's cancels the level's touch.
  virtual void touchCancelled(rp::Touch* touch);

  // Game layer and level loading.
  // The game scene, autoreleased: the game layer, which receives the back key, and above it the HUD
  // when the app profile has a "hud" (made and configured on the first call).
  static rp::Scene* scene();
  // enter() on the singleton, when there is one.
  static void enterLevel();
  // Loads and starts the current level unless a level is loaded.
  void enter();
  // Leaves the level: unloaded, the director paused, the sounds stopped and the music paused.
  void exit();
  // Replaces the level by the level named `name` (empty: the current level; a name outside the
  // catalogue: level 1), zooms, switches the callbacks on and starts the app's music. The HUD's
  // presses are forgotten and its joystick images go back to rest.
  void loadLevel(const char* name);
  // Loads again the level that was loaded last, whatever the host's menu chose since.
  void replayLevel();
  void unloadLevel();
  // Touches and the back key follow `on`; tilt only steers a loaded shooting level, and only when
  // the HUD has no buttons to steer it with.
  void enableCallbacks(bool on);
  // Scales the layer about the window's centre.
  void setZoom(float zoom);
  bool isLevelComplete() const;
  // The HUD this layer feeds: null when the app profile has no "hud" or no game scene was built.
  HudLayer* getHud() const;
  static bool isCurrentLevelExit();

  // App settings.
  // Reads the app profile into the fields and the process-wide settings; a missing or empty "App"
  // profile stops with the content assertion.
  void loadProfile();
  // The result texts: up to three success messages, the failure message and the two instructions.
  void loadLocalization();
  // The app attribute `key` as a string: an array gives its entry `index` (clamped to the last one)
  // or, for index -1, a random entry; a nested array at that entry gives a random entry of it. Null
  // for anything that is not a string in the end.
  rp::String* getAttributeString(const char* key, int index);
  const char* getAttribute(const char* key, int index);
  // The string under `subKey` of the dictionary attribute `key`, or null.
  rp::String* getDictionaryAttribute(const char* key, const char* subKey);
  // -1 without that dictionary or entry; an entry that is not a string reads as 0.
  int getDictionaryAttributeInt(const char* key, const char* subKey);
  static const char* getDefaultFont();
  // The game layer's scale.
  static float getZoom();
  // The highest level number of the catalogue.
  static int getLastLevel();
  // How many of the first messages are success messages.
  static int getSuccessMessageCount();
  // Result texts and fonts: 0-2 success messages, 3 failure, 4 win and 5 lose instructions, 6 and 7
  // the normal and the double-size font; null outside 0-7.
  static const char* getMessage(int index);

  // Level catalogue. Levels are numbered from 1; a number outside the catalogue is clamped into it.
  // Entry `level` of the catalogue for the asset `kind` (0 map, 1 background, 2 terrain) and `index`;
  // writes the clamped number back to `level`.
  rp::String* getLevelInfo(int& level, int kind, int index);
  // The number of the level named `name` (null: the current level); 0 when none has that name.
  int getLevelNumber(const char* name);
  // The level's name, the last path component of its map without extension; "level%02d" for a level
  // without a usable entry, matching its map path. Valid until the end of the current frame.
  const char* getLevelName(int level);
  // "levels/<map>.tmx", or "levels/level%02d.tmx" without an entry. Valid until the end of the frame.
  const char* getLevelPath(int level);
  // The same texts as owned strings, safe on any thread.
  std::string getLevelNameString(int level);
  std::string getLevelPathString(int level);
  // "<dir>/<name>.jpg" of the asset `kind` and `index` of the level whose map is `mapPath` (level 1's
  // for a map outside the catalogue), autoreleased; null when the catalogue names no such asset.
  rp::String* getAssetName(const char* mapPath, int kind, int index);

  // Saved progress.
  // The stored "currentLevel", or level 1's name when none is stored.
  std::string getCurrentLevel();
  static void setCurrentLevel(int level);
  // The last level of the unbroken run of completed levels from level 1; migrates the older saved
  // "maxLevel" form on the way.
  static int getMaxLevel();
  // The stored int under kInfoKeyNames[index], -1 when none is stored or the index names no key.
  static int getUserInfoInt(int index);
  // Index 3: the stored "lastResult", "cancel" when it is empty; "unknown" for every other index.
  static std::string getUserInfoString(int index);
  static void setPlayerSelected(int player);
  // A map file that every level load plays instead of the catalogue's map, with level 1's assets;
  // empty (the default) plays the catalogue. For the desktop host's --map.
  static void setMapOverride(const std::string& path);

  // Level-complete flow, messages and fades.
  // Records the result in the settings store, shows the result screen and decides whether the next
  // tap leaves to the menu (isExit). A success marks the loaded level complete; a map played by file
  // records no catalogue progress. Without `darken` the overlay stays transparent, for a level
  // whose background cross-fades instead.
  void onLevelComplete(bool success, bool darken);
  // The result screen: the darkening overlay with the result (or the score) and the instruction.
  void showLevelComplete(bool success);
  // A new overlay over the view in place of any old one: `dark` darkens to half opacity in 1 s and
  // stays; otherwise it starts black, clears in 0.33 s and removes itself 0.1 s later.
  rp::LayerColor* fade(bool dark);
  // Removes the overlay, its labels and the timer that would remove it.
  void removeFadeLayer();
  // Keeps the overlay over the view as the camera moves; nothing without an overlay.
  void moveFadeLayer(const rp::Point& point);
  // Shows `text` over the view without darkening it, each '$' but a trailing one starting a new line;
  // an empty text takes the shown message away. With `pause` the level pauses under the message.
  void setMessage(std::string text, bool pause);

  // Touch routing.
  // Limits `position` to kTouchRadius around joystickStart, in place, and returns it.
  rp::Point clipTouch(rp::Point& position);
  // The stick's deflection from where its touch began; false, leaving `vector` alone, while no touch
  // drives the stick.
  bool getTouch(rp::Point& vector);

  // Tests only: back to the state before the first Instance(). The layer is released with the
  // references Instance() took that no scene took over (so a scene holding it must be gone), the
  // "App" profile
  // leaves the profile registry so that the next Instance() reads its file again, and every app
  // flag and table returns to its start value.
  static void resetForTesting();

  Level* getLevel() const { return level.get(); }
  // The catalogue name of the loaded level; empty while none is loaded and for a map played by file.
  const std::string& getLoadedLevelName() const { return loadedLevelName; }
  KITProfile* getAppProfile() const { return appProfile.get(); }
  int getAppVersion() const { return appVersion; }
  int getExitOnFailCount() const { return exitOnFailCount; }
  int getCompleteCount() const { return completeCount; }
  bool getIsExit() const { return isExit; }
  bool getUseHud() const { return useHud; }
  rp::Action* getFadeAction() const { return fadeAction.get(); }
  int getJoystickTouchId() const { return joystickTouchId; }
  rp::Point getJoystickStart() const { return joystickStart; }
  rp::Point getJoystickPosition() const { return joystickPosition; }

 private:
  // The tests' window on the state that only the layer's own operations change.
  friend struct LevelLayerProbe;

  rp::RefPtr<Level> level;
  std::string loadedLevelName;
  rp::RefPtr<KITProfile> appProfile;
  int appVersion = 0;
  int exitOnFailCount = -1;
  int completeCount = 0;
  bool isExit = false;
  bool useHud = false;
  // The timer that removes a clearing overlay; held, so that the pointer cannot come to name
  // another action once this one is gone.
  rp::RefPtr<rp::Action> fadeAction;
  int joystickTouchId = -1;
  rp::Point joystickStart;
  rp::Point joystickPosition;
};
