#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rptest {

// A fresh directory under the system's temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  // Writes `contents` to `name` inside the directory (parent folders made) and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

// Collects the engine's log lines while it exists.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& fragment) const;
  std::string joined() const;

 private:
  std::vector<std::string> lines_;
};

// Paths of the repository and of tests/data.
std::filesystem::path sourceDir();
std::filesystem::path testData(const std::string& relative = "");
std::string readText(const std::filesystem::path& path);

}  // namespace rptest
