/*
 * Loads the images behind a map's tilesets up front and then answers, for a GID, which texture and
 * which part of it to draw. Loading builds one sheet per tileset, and the first image that fails
 * abandons the whole atlas. Lookups only read that table: the map finds the tileset, the tileset
 * finds the sheet, and a tile's own image wins over the tileset's grid.
 */
#include "engine/tilemap/TMXTileAtlas.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/sprites/TextureCache.h"
#include "engine/tilemap/TMXTileFlags.h"

namespace rp {
namespace {

// Tileset paths are relative to the working directory when the map's was, while the cache would
// put the resource directory in front of a relative name.
Texture2D* loadTexture(const std::string& path, std::string* error) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(path, ignored).lexically_normal();
  Texture2D* texture = TextureCache::shared().addImage(absolute.string(), error);
  if (texture) texture->setAliasTexParameters();
  return texture;
}

}  // namespace

RefPtr<TMXTileAtlas> TMXTileAtlas::create(TMXMapInfo& map, std::string* error) {
  auto atlas = RefPtr<TMXTileAtlas>::adopt(new TMXTileAtlas(map));
  // load() writes its message without a null check, so it gets a local string here, whatever the
  // caller passed.
  std::string reason;
  if (atlas->load(&reason)) return atlas;
  if (error) {
    *error = reason;
  } else {
    logMessage(reason);
  }
  return nullptr;
}

bool TMXTileAtlas::load(std::string* error) {
  for (const auto& tileset : map_->getTilesets()) {
    Sheet sheet;
    sheet.tileset = tileset.get();
    auto fail = [&](const std::string& reason) {
      *error = map_->getFilename() + ": tileset '" + tileset->getName() + "': " + reason;
      return false;
    };
    std::string reason;
    if (!tileset->getImageSource().empty()) {
      sheet.texture = loadTexture(tileset->getImageSource(), &reason);
      if (!sheet.texture) return fail(reason);
    }
    for (const auto& [id, tile] : tileset->getTiles()) {
      if (tile.imageSource.empty()) continue;
      RefPtr<Texture2D> texture = loadTexture(tile.imageSource, &reason);
      if (!texture) return fail(reason);
      sheet.tileTextures.emplace(id, std::move(texture));
    }
    // The key is a bare pointer, so lookups depend on map_ holding the map for as long as the
    // atlas lives.
    sheets_.emplace(tileset.get(), std::move(sheet));
  }
  return true;
}

std::optional<TMXTileAtlas::TileImage> TMXTileAtlas::imageForGID(std::uint32_t gid) const {
  const TMXTilesetInfo* tileset = map_->getTilesetForGID(gid);
  if (!tileset) return std::nullopt;
  auto sheet = sheets_.find(tileset);
  if (sheet == sheets_.end()) return std::nullopt;
  // Local ids count from 0 and exclude the flag bits: GID 12 in a tileset starting at 10 is local
  // id 2.
  const std::uint32_t localId = tmxGID(gid) - tileset->getFirstGid();

  TileImage image;
  image.offset = tileset->getTileOffset();
  if (auto own = sheet->second.tileTextures.find(localId); own != sheet->second.tileTextures.end()) {
    image.texture = own->second.get();
    // left and top keep their default 0, so the rectangle covers the whole image.
    image.right = 1;
    image.bottom = 1;
    image.size = image.texture->getContentSizeInPixels();
    return image;
  }
  Texture2D* texture = sheet->second.texture.get();
  // A tile of an image collection that has no image of its own ends here.
  if (!texture) return std::nullopt;

  const long long tileWidth = tileset->getTileWidth();
  const long long tileHeight = tileset->getTileHeight();
  const long long margin = tileset->getMargin();
  const long long spacing = tileset->getSpacing();
  const long long textureWidth = texture->getPixelsWide();
  const long long textureHeight = texture->getPixelsHigh();
  long long columns = tileset->getColumns();
  // Without a stated count the loaded width decides. The added spacing makes up for the last
  // column having no gap after it: 67 pixels with margin 1, spacing 1 and 32-pixel tiles give (67
  // - 2 + 1) / 33 = 2.
  if (columns <= 0) columns = (textureWidth - 2 * margin + spacing) / (tileWidth + spacing);
  if (columns <= 0) return std::nullopt;
  // Ids run row by row. With 4 columns, 32-pixel tiles, margin 1 and spacing 2, local id 5 is
  // column 1, row 1, so x = 1 + 34 = 35.
  const long long x = margin + static_cast<long long>(localId % columns) * (tileWidth + spacing);
  const long long y = margin + static_cast<long long>(localId / columns) * (tileHeight + spacing);
  if (x + tileWidth > textureWidth || y + tileHeight > textureHeight) return std::nullopt;

  image.texture = texture;
  image.left = static_cast<float>(x) / static_cast<float>(textureWidth);
  image.right = static_cast<float>(x + tileWidth) / static_cast<float>(textureWidth);
  image.top = static_cast<float>(y) / static_cast<float>(textureHeight);
  image.bottom = static_cast<float>(y + tileHeight) / static_cast<float>(textureHeight);
  image.size = {static_cast<float>(tileWidth), static_cast<float>(tileHeight)};
  return image;
}

}  // namespace rp
