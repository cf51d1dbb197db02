#pragma once

#include <optional>
#include <string>

namespace rp {

// Where the game's files are and how to read them. Names in content are relative to the resource
// directory ("art"), which lives in the root directory the host sets up.
class FileUtils {
 public:
  static FileUtils& shared();

  void setRootDirectory(const std::string& directory);
  const std::string& getRootDirectory() const { return rootDirectory_; }
  void setResourceDirectory(const std::string& directory);
  const std::string& getResourceDirectory() const { return resourceDirectory_; }

  // root/resource/name for a relative name; an absolute name stands as it is.
  std::string fullPathForFilename(const std::string& name) const;
  bool fileExists(const std::string& fullPath) const;
  // The whole file, or nothing when it cannot be read. A missing file is no error: callers decide.
  std::optional<std::string> readFile(const std::string& fullPath) const;

  // Whether a missing file is reported in the log (the game turns this off).
  void setPopupNotify(bool notify) { popupNotify_ = notify; }
  bool isPopupNotify() const { return popupNotify_; }

 private:
  std::string rootDirectory_ = ".";
  std::string resourceDirectory_;
  bool popupNotify_ = true;
};

}  // namespace rp
