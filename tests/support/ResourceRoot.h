#pragma once

#include <filesystem>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace rptest {

// Points FileUtils at `root` (no resource directory) for the life of the object and leaves the
// shared texture and frame caches empty on both ends, so tests do not see each other's files. The
// autorelease pool is drained at the end, as the director would after a frame.
class ResourceRoot {
 public:
  explicit ResourceRoot(const std::filesystem::path& root)
      : oldRoot_(rp::FileUtils::shared().getRootDirectory()), oldResources_(rp::FileUtils::shared().getResourceDirectory()) {
    rp::FileUtils::shared().setRootDirectory(root.string());
    rp::FileUtils::shared().setResourceDirectory("");
    clearCaches();
  }
  ~ResourceRoot() {
    rp::AutoreleasePool::shared().drain();
    clearCaches();
    rp::FileUtils::shared().setRootDirectory(oldRoot_);
    rp::FileUtils::shared().setResourceDirectory(oldResources_);
  }
  ResourceRoot(const ResourceRoot&) = delete;
  ResourceRoot& operator=(const ResourceRoot&) = delete;

 private:
  static void clearCaches() {
    rp::SpriteFrameCache::shared().removeSpriteFrames();
    rp::TextureCache::shared().removeAllTextures();
  }

  std::string oldRoot_;
  std::string oldResources_;
};

}  // namespace rptest
