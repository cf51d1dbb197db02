#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Texture2D.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace rp {

// Where every GID of a map is drawn from: the texture of its tileset (or, in an image collection,
// of its own image) and the rectangle of the tile on it. All textures come from the shared
// TextureCache and are switched to nearest sampling, so that tiles drawn edge to edge at any scale
// never pick up texels of their neighbours on the sheet.
class TMXTileAtlas final : public Ref {
 public:
  struct TileImage {
    Texture2D* texture = nullptr;
    // Texture coordinates of the tile's edges; v grows downwards, as images are stored.
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    // In map pixels.
    Size size;
    // Tiled's drawing offset of the tileset, y pointing down.
    Point offset;
  };

  // Loads the image of every tileset. Null when one cannot be loaded, with a message naming the map,
  // the tileset and the image in `error` (or logged when `error` is null). A tileset without any
  // image is no fault: its tiles are simply not drawn.
  static RefPtr<TMXTileAtlas> create(TMXMapInfo& map, std::string* error = nullptr);

  // Nothing for GID 0, for GIDs of image-less tilesets and for tiles whose rectangle does not lie
  // inside the image as loaded (a sheet smaller than the tileset claims). Flags are ignored.
  std::optional<TileImage> imageForGID(std::uint32_t gid) const;

 private:
  struct Sheet {
    const TMXTilesetInfo* tileset = nullptr;
    RefPtr<Texture2D> texture;
    // Image collections: by local id.
    std::unordered_map<std::uint32_t, RefPtr<Texture2D>> tileTextures;
  };

  explicit TMXTileAtlas(TMXMapInfo& map) : map_(&map) {}
  bool load(std::string* error);

  RefPtr<TMXMapInfo> map_;
  std::unordered_map<const TMXTilesetInfo*, Sheet> sheets_;
};

}  // namespace rp
