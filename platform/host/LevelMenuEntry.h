#pragma once

#include <string>

namespace rp {

// One line of the level menu: a catalogue level and whether the player completed it.
struct LevelMenuEntry {
  int number = 0;
  std::string name;
  bool completed = false;

  bool operator==(const LevelMenuEntry&) const = default;
};

}  // namespace rp
