/*
 * Maps keys to textures, holding one reference per entry. Files are entered under their resolved
 * path by addImage(), in-memory textures under the literal key by addTexture(), so lookup and
 * removal by key try the literal key first and the resolved path second. After a lost surface,
 * reloadAllTextures() walks a snapshot of the map and brings back the pixels that had been
 * released.
 */
#include "engine/sprites/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace rp {

TextureCache& TextureCache::shared() {
  static TextureCache cache;
  return cache;
}

std::string TextureCache::keyFor(const std::string& name) const { return FileUtils::shared().fullPathForFilename(name); }

Texture2D* TextureCache::addImage(const std::string& fileName) {
  std::string error;
  Texture2D* texture = addImage(fileName, &error);
  if (!texture) logMessage(error);
  return texture;
}

Texture2D* TextureCache::addImage(const std::string& fileName, std::string* error) {
  if (fileName.empty()) {
    if (error) *error = "TextureCache: empty image file name";
    return nullptr;
  }
  std::string fullPath = keyFor(fileName);
  // Looking up the resolved path before decoding is what makes two spellings of one file share a
  // texture.
  if (auto found = textures_.find(fullPath); found != textures_.end()) return found->second.get();
  std::optional<Image> image = Image::load(fullPath, error);
  if (!image) return nullptr;
  // Premultiplied once here, so every sprite of the game blends the same way and linear filtering
  // does not bleed the colour of transparent pixels into the edges.
  image->premultiplyAlpha();
  auto texture = makeRef<Texture2D>(std::move(*image), fullPath);
  textures_[fullPath] = texture;
  return texture.get();
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
  if (texture) textures_[key] = texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
  auto found = textures_.find(key);
  // Resolving is left to the second try, so a key given to addTexture() is found without a file
  // search.
  if (found == textures_.end()) found = textures_.find(keyFor(key));
  return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
  // Goes through the whole map, because one texture may be cached under several keys. Null matches
  // nothing, as null is never stored.
  std::erase_if(textures_, [texture](const auto& entry) { return entry.second == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
  // At most one entry goes: the resolved path is tried only when the literal key erased nothing.
  if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
  // A count of 1 is the cache's own reference.
  std::erase_if(textures_, [](const auto& entry) { return entry.second->retainCount() == 1; });
}

std::vector<Texture2D*> TextureCache::allTextures() const {
  std::vector<Texture2D*> all;
  all.reserve(textures_.size());
  for (const auto& [key, texture] : textures_) all.push_back(texture.get());
  return all;
}

void TextureCache::forEach(const std::function<void(Texture2D*)>& visit) const {
  // A snapshot that holds every texture, so `visit` may add or remove textures as it goes.
  std::vector<RefPtr<Texture2D>> snapshot;
  snapshot.reserve(textures_.size());
  for (const auto& [key, texture] : textures_) snapshot.push_back(texture);
  for (const auto& texture : snapshot) visit(texture.get());
}

std::size_t TextureCache::reloadAllTextures() {
  std::size_t ready = 0;
  forEach([&ready](Texture2D* texture) {
    texture->invalidate();
    std::string error;
    // Pixels still in memory are kept and count as ready; the file is read only when they are
    // gone.
    if (texture->hasImage() || texture->reloadImage(&error)) {
      ++ready;
    } else {
      logMessage(error);
    }
  });
  return ready;
}

}  // namespace rp
