/*
 * Gives tests scratch directories, captured log lines and paths into the source tree. TempDir and
 * LogCapture do their work in constructor and destructor, so the scope of the object is the time
 * the directory or the log sink lasts.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/base/Log.h"

namespace rptest {

TempDir::TempDir() {
  // Shared by the whole process, so two objects never try the same number; the process id keeps
  // parallel test programs apart.
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("ridgeplay-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // False means the directory already exists, and the next number is tried.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
  // The overload with an error code does not throw on a file system error, which a destructor must
  // not let escape.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& contents) const {
  auto target = path_ / name;
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out << contents;
  return target;
}

LogCapture::LogCapture() {
  // The sink holds `this`, so it must be reset before the object goes.
  rp::setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { rp::resetLogSink(); }

bool LogCapture::contains(const std::string& fragment) const {
  for (const auto& line : lines_) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

std::string LogCapture::joined() const {
  std::string all;
  for (const auto& line : lines_) all += line + "\n";
  return all;
}

std::filesystem::path sourceDir() { return RIDGEPLAY_SOURCE_DIR; }

std::filesystem::path testData(const std::string& relative) {
  return std::filesystem::path(RIDGEPLAY_TEST_DATA) / relative;
}

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

}  // namespace rptest
