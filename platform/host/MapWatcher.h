#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace rp {

// Tells when a TMX map, or a file it draws on, was saved: the external tilesets (.tsx) and object
// templates (.tx) it names and every image those name. Linux inotify watches the directories that
// hold the files rather than the files themselves, so an editor that saves by writing a new file and
// renaming it over the old one (Tiled does) is seen as well as one that writes in place.
//
// A save is a burst of events (a truncation, many writes, a rename); the watcher reports it once,
// when kSettleSeconds of frame time have gone by without another. Frame time is what poll is
// given, so the watcher runs on the game's thread between frames and needs no clock or thread of
// its own.
class MapWatcher final {
 public:
  static constexpr double kSettleSeconds = 0.2;

  // The map itself first, then the files it uses, as absolute normalised paths. References are read
  // leniently: a file that cannot be parsed still counts, and contributes no references of its own,
  // so a broken tileset stays watched until it is fixed.
  static std::vector<std::filesystem::path> filesOf(const std::filesystem::path& map);

  // Throws std::system_error when inotify cannot be set up.
  explicit MapWatcher(const std::filesystem::path& map);
  MapWatcher(const MapWatcher&) = delete;
  MapWatcher& operator=(const MapWatcher&) = delete;
  ~MapWatcher();

  // Reads what happened since the last call, `dt` seconds of frames ago. True once, when a change
  // to a watched file has settled.
  bool poll(double dt);
  // Reads the map's references again, after a reload, so that a tileset the map now names is
  // watched from then on.
  void refresh();

  const std::vector<std::filesystem::path>& getFiles() const { return files_; }
  bool isChangePending() const { return pending_; }

 private:
  // Drains the inotify queue; true when an event named a watched file.
  bool readEvents();

  std::filesystem::path map_;
  int fd_ = -1;
  std::vector<std::filesystem::path> files_;
  // Watch descriptor → directory, and the names watched in each directory.
  std::map<int, std::filesystem::path> directories_;
  std::map<std::filesystem::path, std::set<std::string>> names_;
  bool pending_ = false;
  double quietSeconds_ = 0;
};

}  // namespace rp
