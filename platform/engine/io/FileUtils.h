#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace rp {

// Where the game's files are and how to read them. Names in content are relative to the resource
// directory ("art"), which lives in the root directory the host sets up. Safe from any thread: the
// host's menu thread may read the game's files while the renderer thread does.
class FileUtils {
 public:
  static FileUtils& shared();

  void setRootDirectory(const std::string& directory);
  std::string getRootDirectory() const;
  void setResourceDirectory(const std::string& directory);
  std::string getResourceDirectory() const;

  // root/resource/name for a relative name, always absolute; an absolute name stands as it is.
  std::string fullPathForFilename(const std::string& name) const;
  bool fileExists(const std::string& fullPath) const;
  // The whole file, or nothing when it cannot be read. A missing file is no error: callers decide.
  std::optional<std::string> readFile(const std::string& fullPath) const;

  // Whether a missing file is reported in the log (the game turns this off).
  void setPopupNotify(bool notify) { popupNotify_ = notify; }
  bool isPopupNotify() const { return popupNotify_; }

 private:
  // The absolute root/resource that relative names are joined to.
  std::string resolvedBase() const;

  mutable std::mutex mutex_;
  std::string rootDirectory_ = ".";
  std::string resourceDirectory_;
  // resolvedBase() for an absolute root, made once: names are resolved many times a level load.
  mutable std::optional<std::string> base_;
  std::atomic<bool> popupNotify_{true};
};

}  // namespace rp
