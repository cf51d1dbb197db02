#pragma once

#include <filesystem>

namespace rp {

// The directory of the running program (from /proc/self/exe); empty when it cannot be read.
std::filesystem::path executableDirectory();

// The first of `start` and its ancestors that holds an art/ directory; empty when none does. Lets a
// program run from a build tree (build/bin) or an install tree find the game's data.
std::filesystem::path findRootDirectory(const std::filesystem::path& start);

// Where the settings store lives by default, from the environment's XDG_DATA_HOME and HOME.
std::filesystem::path defaultDataDirectory();
// $XDG_DATA_HOME/ridgeplay when that is an absolute path (the XDG rule: relative ones are ignored),
// else $HOME/.local/share/ridgeplay; empty when neither is usable. Null means unset.
std::filesystem::path defaultDataDirectory(const char* xdgDataHome, const char* home);

}  // namespace rp
