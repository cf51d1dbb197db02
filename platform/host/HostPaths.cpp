/*
 * Finds the directories the program depends on: its own, the one above it that holds art/, and the
 * one for settings. Failures come back as an empty path for the caller to report.
 */
#include "host/HostPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace rp {

std::filesystem::path executableDirectory() {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return executable.parent_path();
}

std::filesystem::path findRootDirectory(const std::filesystem::path& start) {
  if (start.empty()) return {};
  std::error_code error;
  std::filesystem::path directory = std::filesystem::absolute(start, error);
  if (error) return {};
  // Removes ".." parts, since parent_path() only cuts the last name: from /a/b/../c it would climb
  // to /a/b/.. and not to /a.
  directory = directory.lexically_normal();
  while (true) {
    if (std::filesystem::is_directory(directory / "art", error)) return directory;
    std::filesystem::path parent = directory.parent_path();
    // The file system root is its own parent, which ends the climb.
    if (parent == directory) return {};
    directory = parent;
  }
}

std::filesystem::path defaultDataDirectory() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // A service account may run without HOME; the password database still knows the directory.
    const passwd* entry = getpwuid(getuid());
    if (entry) home = entry->pw_dir;
  }
  return defaultDataDirectory(std::getenv("XDG_DATA_HOME"), home);
}

std::filesystem::path defaultDataDirectory(const char* xdgDataHome, const char* home) {
  // An empty variable is not an absolute path either, so it counts as unset.
  if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) {
    return std::filesystem::path(xdgDataHome) / "ridgeplay";
  }
  if (home && std::filesystem::path(home).is_absolute()) {
    return std::filesystem::path(home) / ".local" / "share" / "ridgeplay";
  }
  return {};
}

}  // namespace rp
