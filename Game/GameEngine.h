#pragma once

#include <string>

#include "engine/base/Geometry.h"

// The game's screen metrics and file conventions. The design screen is kTargetScreenSize points
// high and as wide as the device's aspect ratio makes it; kResolutionScale stretches full-screen
// pictures to that width; kPixelsPerMeter turns points into Box2D metres. Launch sets them once,
// before any level or sprite is made, and everything else reads them through the accessors.
class GameEngine {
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
};
