#pragma once

#include <mutex>
#include <string>

#include "engine/base/Geometry.h"
#include "kit/KITApp.h"

// The game's application object and its screen metrics. The design screen is kTargetScreenSize
// points high and as wide as the device's aspect ratio makes it; kResolutionScale stretches
// full-screen pictures to that width; kPixelsPerMeter turns points into Box2D metres. Launch sets
// them once, before any level or sprite is made, and everything else reads them through the
// accessors.
class GameEngine : public KITApp {
 public:
  static rp::Size kTargetScreenSize;
  static rp::Size kResolutionScale;
  static float kPixelsPerMeter;

  static rp::Size getTargetScreenSize() { return kTargetScreenSize; }
  static rp::Size getResolutionScale() { return kResolutionScale; }
  static float getPixelsPerMeter() { return kPixelsPerMeter; }
  // Every file name of the game is relative to the resource directory "art".
  static void setResourceDir();
  // The last path component without its extension: "dir/name.tmx" gives "name".
  static std::string filenameFromPath(std::string path);

  // What the host's renderer calls each time its drawing surface is created, with the surface's
  // size in pixels. The first call of the process makes the window that size, creates and runs the
  // GameEngine and enters the game. Every later call rebuilds the GL resources for the new surface,
  // posts "event_come_to_foreground" and enters the game again, which loads a level only when none
  // is loaded. A content error propagates; a failed launch leaves no application and the screen
  // constants as they were, so the next call launches again.
  static void initSurface(int width, int height);
  // Held while the game launches and while the game layer is made. The host's menu thread makes
  // the layer when it needs the catalogue first, possibly while the renderer thread launches, and
  // both read and write the window size and the resource directory on the way.
  static std::recursive_mutex& getLaunchMutex();

  GameEngine();
  ~GameEngine() override;

  // Launches the kit app, loads the app settings, fixes the screen constants and the design
  // resolution, and runs the game scene.
  bool applicationDidFinishLaunching() override;
};
