#include "host/MapWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <deque>
#include <system_error>

namespace rp {
namespace {

namespace fs = std::filesystem;

// What an editor's save can look like: written in place, written and closed, a new file renamed
// over the old one, the old one removed first.
constexpr std::uint32_t kEventMask =
    IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB;

fs::path normalised(const fs::path& path) { return fs::absolute(path).lexically_normal(); }

// The files that `file` (a map, tileset or template) names, resolved against its directory:
// XML files to read in turn, and images.
void referencesOf(const fs::path& file, std::vector<fs::path>& xml, std::vector<fs::path>& images) {
  pugi::xml_document document;
  if (!document.load_file(file.c_str())) return;
  const fs::path directory = file.parent_path();
  for (const pugi::xpath_node& node : document.select_nodes("//tileset[@source] | //object[@template]")) {
    const pugi::xml_attribute source = node.node().attribute("source");
    xml.push_back(normalised(directory / (source ? source.value() : node.node().attribute("template").value())));
  }
  for (const pugi::xpath_node& node : document.select_nodes("//image[@source]")) {
    images.push_back(normalised(directory / node.node().attribute("source").value()));
  }
}

}  // namespace

std::vector<fs::path> MapWatcher::filesOf(const fs::path& map) {
  std::vector<fs::path> files{normalised(map)};
  std::deque<fs::path> toRead{files.front()};
  auto add = [&files](const fs::path& file) {
    if (std::find(files.begin(), files.end(), file) != files.end()) return false;
    files.push_back(file);
    return true;
  };
  while (!toRead.empty()) {
    std::vector<fs::path> xml;
    std::vector<fs::path> images;
    referencesOf(toRead.front(), xml, images);
    toRead.pop_front();
    for (const fs::path& file : xml) {
      if (add(file)) toRead.push_back(file);
    }
    for (const fs::path& file : images) add(file);
  }
  return files;
}

MapWatcher::MapWatcher(const fs::path& map) : map_(normalised(map)), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot watch " + map_.string());
  refresh();
}

MapWatcher::~MapWatcher() { close(fd_); }

void MapWatcher::refresh() {
  files_ = filesOf(map_);
  std::map<fs::path, std::set<std::string>> names;
  for (const fs::path& file : files_) names[file.parent_path()].insert(file.filename().string());
  for (auto it = directories_.begin(); it != directories_.end();) {
    if (names.count(it->second) != 0) {
      ++it;
      continue;
    }
    inotify_rm_watch(fd_, it->first);
    it = directories_.erase(it);
  }
  for (const auto& [directory, unused] : names) {
    // A directory that does not exist (yet) is not watched; the file is reported missing on load.
    const int watch = inotify_add_watch(fd_, directory.c_str(), kEventMask);
    if (watch >= 0) directories_[watch] = directory;
  }
  names_ = std::move(names);
}

bool MapWatcher::readEvents() {
  bool seen = false;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t length = read(fd_, buffer, sizeof buffer);
    if (length <= 0) break;
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // Events were lost: any of them may have been a save.
      if (event->mask & IN_Q_OVERFLOW) seen = true;
      const auto directory = directories_.find(event->wd);
      if (directory == directories_.end() || event->len == 0) continue;
      const std::set<std::string>& watched = names_[directory->second];
      if (watched.count(event->name) != 0) seen = true;
    }
  }
  return seen;
}

bool MapWatcher::poll(double dt) {
  if (readEvents()) {
    pending_ = true;
    quietSeconds_ = 0;
    return false;
  }
  if (!pending_) return false;
  quietSeconds_ += dt;
  if (quietSeconds_ < kSettleSeconds) return false;
  pending_ = false;
  return true;
}

}  // namespace rp
