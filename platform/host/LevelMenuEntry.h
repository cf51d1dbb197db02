#pragma once

#include <string>

namespace rp {

// One entry of the level menu: a catalogue level, what it plays and how the player did.
struct LevelMenuEntry {
  int number = 0;
  std::string name;
  // The map's "sport", or "unknown" for a map without a known one.
  std::string sport;
  bool completed = false;
  // The best score played in the level; -1 before any.
  int bestScore = -1;
  // The level's picture, a name under the resource directory.
  std::string picture;

  bool operator==(const LevelMenuEntry&) const = default;
};

}  // namespace rp
