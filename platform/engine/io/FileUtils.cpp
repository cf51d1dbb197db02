#include "engine/io/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

#include "engine/base/Log.h"

namespace rp {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

FileUtils& FileUtils::shared() {
  static FileUtils utils;
  return utils;
}

void FileUtils::setRootDirectory(const std::string& directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  rootDirectory_ = directory;
  base_.reset();
}

std::string FileUtils::getRootDirectory() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rootDirectory_;
}

void FileUtils::setResourceDirectory(const std::string& directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  resourceDirectory_ = directory;
  base_.reset();
}

std::string FileUtils::getResourceDirectory() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return resourceDirectory_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  // An empty name names no file; joining it would yield the resource directory itself.
  if (name.empty()) return "";
  // Absolute as a POSIX path is: it begins at the root directory.
  if (name.front() == '/') return name;
  // As std::filesystem joins a relative name: a separator unless the base ends in one.
  const std::string base = resolvedBase();
  return base.back() == '/' ? base + name : base + '/' + name;
}

std::string FileUtils::resolvedBase() const {
  std::unique_lock<std::mutex> lock(mutex_);
  if (base_) return *base_;
  const std::string rootDirectory = rootDirectory_;
  const std::string resourceDirectory = resourceDirectory_;
  lock.unlock();
  // Always absolute: loaders derive further names from a full path (a sheet's texture, a font's
  // pages) and hand them back here, which must not join the root a second time.
  const std::filesystem::path root = std::filesystem::absolute(rootDirectory).lexically_normal();
  std::string base = (root / resourceDirectory).string();
  // A relative root follows the working directory, which may change between calls.
  if (std::filesystem::path(rootDirectory).is_absolute()) {
    lock.lock();
    if (rootDirectory == rootDirectory_ && resourceDirectory == resourceDirectory_) base_ = base;
  }
  return base;
}

bool FileUtils::fileExists(const std::string& fullPath) const {
  std::error_code error;
  return !fullPath.empty() && std::filesystem::is_regular_file(fullPath, error);
}

std::optional<std::string> FileUtils::readFile(const std::string& fullPath) const {
  auto fail = [&](int error) -> std::optional<std::string> {
    if (popupNotify_) log("cannot read file %s: %s", fullPath.c_str(), std::strerror(error));
    return std::nullopt;
  };
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fullPath.c_str(), "rb"));
  if (!file) return fail(errno);
  // A directory opens fine on Linux and only fails at the first read; say what it is instead.
  struct stat info {};
  if (fstat(fileno(file.get()), &info) != 0) return fail(errno);
  if (!S_ISREG(info.st_mode)) return fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  try {
    std::string contents;
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) contents.append(buffer, count);
    if (std::ferror(file.get())) return fail(EIO);
    return contents;
  } catch (const std::bad_alloc&) {
    return fail(ENOMEM);
  } catch (const std::length_error&) {
    return fail(EFBIG);
  }
}

}  // namespace rp
