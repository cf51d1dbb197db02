#pragma once

#include "Game/LevelLayer.h"
#include "engine/base/Geometry.h"

// Sets up the game layer's state that only its own operations change.
struct LevelLayerProbe {
  static void setJoystickStart(LevelLayer& layer, const rp::Point& start) { layer.joystickStart = start; }
  static void setExitOnFailCount(LevelLayer& layer, int count) { layer.exitOnFailCount = count; }
};
