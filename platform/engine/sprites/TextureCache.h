#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/sprites/Texture2D.h"

namespace rp {

// Textures shared by file: each image file is decoded once and kept under its full path
// (FileUtils::fullPathForFilename), so "a.png" and its full path name the same texture.
// The textures returned belong to the cache; retain one to keep it past a removal.
class TextureCache {
 public:
  static TextureCache& shared();

  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The cached texture of `fileName`, loading it first when needed. A missing or broken file gives
  // null and one log line naming the file; nothing is cached for it, so a later call tries again.
  Texture2D* addImage(const std::string& fileName);
  // As above, but on failure `error` (when given) receives the line instead of the log.
  Texture2D* addImage(const std::string& fileName, std::string* error);
  // Caches `texture` under `key` as given (not resolved), replacing what was there; for textures
  // made in memory.
  void addTexture(Texture2D* texture, const std::string& key);
  // Null when nothing is cached under the key or its full path.
  Texture2D* textureForKey(const std::string& key) const;

  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& key);
  void removeAllTextures();
  // Drops the textures that nothing outside the cache holds.
  void removeUnusedTextures();

  std::size_t count() const { return textures_.size(); }
  // Every cached texture, in key order.
  std::vector<Texture2D*> allTextures() const;
  void forEach(const std::function<void(Texture2D*)>& visit) const;
  // After the GL surface was re-created: every texture forgets its GL name and, if it had let go of
  // its pixels, reads them again from its file. A failure is logged per file and leaves that
  // texture without pixels; returns how many textures are ready to upload.
  std::size_t reloadAllTextures();

 private:
  std::string keyFor(const std::string& name) const;

  std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace rp
