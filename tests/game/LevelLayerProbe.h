#pragma once

#include "Game/LevelLayer.h"
#include "engine/base/Geometry.h"

// Sets up the game layer's state that only its own operations change.
struct LevelLayerProbe {
  static void setJoystickStart(LevelLayer& layer, const rp::Point& start) { layer.joystickStart = start; }
  // A joystick held by touch `id` from `start`, now at `position`; id -1 lets it go.
  static void holdJoystick(LevelLayer& layer, int id, const rp::Point& start, const rp::Point& position) {
    layer.joystickTouchId = id;
    layer.joystickStart = start;
    layer.joystickPosition = position;
  }
  static void setExitOnFailCount(LevelLayer& layer, int count) { layer.exitOnFailCount = count; }
};
