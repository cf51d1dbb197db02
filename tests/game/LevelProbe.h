#pragma once

#include <cstddef>
#include <cstdint>

#include "Game/Level.h"
#include "engine/base/Geometry.h"

// Sets up a level's state that only its own operations change, and shows what it queues, so that a
// test can start from a situation without playing up to it.
struct LevelProbe {
  static void setScore(Level& level, std::int32_t score) { level.score = score; }
  // Marks the level complete without the completion's effects.
  static void setComplete(Level& level, bool complete, bool success) {
    level.isComplete = complete;
    level.isCompleteSuccess = success;
  }
  static void setPlayer(Level& level, Player* player) { level.player = player; }
  static void setEndless(Level& level, bool endless) { level.isEndless = endless; }
  static void setFixedCamera(Level& level, bool fixed) { level.fixedCamera = fixed; }
  static void setBorderBottom(Level& level, std::int32_t tiles) { level.borderBottom = tiles; }
  static void setHasTargets(Level& level, bool targets) { level.hasTargets = targets; }
  static void setCameraPosition(Level& level, const rp::Point& position) { level.cameraPosition = position; }
  static std::size_t queuedAdditions(const Level& level) { return level.objectsToAdd.size(); }
};
