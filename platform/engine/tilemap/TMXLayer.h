#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Mesh.h"
#include "engine/tilemap/TMXLayerInfo.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileAtlas.h"

namespace rp {

// One tile layer of a TMXTiledMap, as a node of the map.
//
// Tile coordinates are (column, row) with row 0 the top row, as in Tiled; non-integral coordinates
// name the tile they fall in. Outside the layer reads give GID 0 and writes do nothing, so callers
// clearing a square around a tile need not clip it. Positions are level points with the origin at
// the bottom left of the map and y pointing up; one map pixel is one point.
//
// The node sits at the layer's Tiled offset, has the layer's size in points as its content size,
// and takes Tiled's visibility and opacity (group layers included). Tiles are drawn as Tiled draws
// them: each tile's image stands on the bottom edge of its cell, shifted by its tileset's offset,
// flipped by the flags of its GID.
//
// Tiles: one Mesh per texture the layer uses holds one quad per tile that has an image. The meshes
// are made from the tiles the layer holds when they are first needed (drawn, asked for, or a tile
// placed), so that a layer that is never drawn, such as a level's collision layer, never pays for
// them; until then removing a tile only changes the tiles. Changing a tile once they exist rewrites
// only that quad's vertices (a removed tile leaves a quad of no area, which the next tile placed on
// that texture reuses).
//
// Drawing: only the cells the context's visible rectangle reaches are drawn, with drawTriangles,
// texture by texture, so that what a frame costs follows the screen and not the length of the map,
// and layers sharing a tileset can be drawn in one call. A layer at opacity 0 draws nothing. Tiles
// larger than their cells that overlap a neighbour follow Tiled's right-down order only within one
// texture; tiles of the map's size never overlap, and for them order plays no part.
class TMXLayer final : public Node {
 public:
  // `layer` is one of `map`'s layers; the node reads and writes its tiles. `atlas` belongs to `map`.
  static TMXLayer* create(TMXMapInfo* map, TMXLayerInfo* layer, TMXTileAtlas* atlas);
  TMXLayer(TMXMapInfo* map, TMXLayerInfo* layer, TMXTileAtlas* atlas);

  void draw(DrawContext& context) override;

  const std::string& getLayerName() const { return layer_->getName(); }
  // In tiles.
  Size getLayerSize() const;
  // The map's tile size, in map pixels.
  Size getMapTileSize() const;
  // Never null.
  Dictionary* getProperties() const { return layer_->getProperties(); }
  // Null when the layer has no such property or it is not text.
  String* propertyNamed(const std::string& name) const;
  // The tilesets whose tiles the layer holds now, by first GID.
  std::vector<const TMXTilesetInfo*> getTilesets() const;
  const TMXLayerInfo* getLayerInfo() const { return layer_.get(); }

  // The GID without its flags; 0 for an empty tile.
  std::uint32_t tileGIDAt(Point tileCoord) const;
  // Also gives the flip flags (TMXTileFlags) in `flags` when it is not null.
  std::uint32_t tileGIDAt(Point tileCoord, std::uint32_t* flags) const;
  // Puts `gid` at the tile. Flag bits in `gid` are kept, so a raw GID as a layer holds it can be
  // written back as it is; `flags` adds to them. GID 0 removes the tile. A GID of no tileset of the
  // map is refused with a log line.
  void setTileGID(std::uint32_t gid, Point tileCoord);
  void setTileGID(std::uint32_t gid, Point tileCoord, std::uint32_t flags);
  void removeTileAt(Point tileCoord);
  // The bottom-left corner of the tile's cell in the layer's space (without the layer's offset):
  // (column × tile width, (layer height − 1 − row) × tile height).
  Point positionAt(Point tileCoord) const;

  // The tiles' quads, one mesh per texture, in the order the textures were first needed; made on
  // the first call if nothing has needed them yet.
  const std::vector<RefPtr<Mesh>>& getMeshes() const { return quads().meshes; }

 private:
  // Where a tile's quad lives: mesh index and quad index, or no quad.
  struct Slot {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::uint32_t mesh = kNone;
    std::uint32_t quad = 0;
  };

  // What drawing needs, made from the tiles when first needed.
  struct Quads {
    std::vector<Slot> slots;
    std::vector<RefPtr<Mesh>> meshes;
    std::unordered_map<const Texture2D*, std::uint32_t> meshIndex;
    // Quads of no area left by removed tiles, per mesh.
    std::vector<std::vector<std::uint32_t>> freeQuads;
    // How far the largest tile image reaches out of its cell, in map pixels.
    Size reach;
    // The tiles the layer held when the quads were made, which the first mesh makes room for.
    std::size_t initialTiles = 0;
    // The image of the GID placed last (flags aside); the atlas never changes.
    std::uint32_t imageGid = 0;
    std::optional<TMXTileAtlas::TileImage> image;
  };

  bool cellAt(Point tileCoord, int& column, int& row) const;
  std::size_t indexOf(int column, int row) const;
  // The quads, made on the first call from the tiles the layer holds then.
  Quads& quads() const;
  Mesh::Quad quadFor(int column, int row, std::uint32_t raw, const TMXTileAtlas::TileImage& image) const;
  std::uint32_t meshFor(Quads& quads, Texture2D* texture) const;
  // Gives the tile at (column, row) the quad its raw GID needs, dropping or reusing the old one.
  void placeTile(Quads& quads, int column, int row, std::uint32_t raw) const;
  void recolor(std::uint8_t opacity);

  RefPtr<TMXMapInfo> map_;
  RefPtr<TMXLayerInfo> layer_;
  RefPtr<TMXTileAtlas> atlas_;
  // A cache of the tiles, which is why const accessors may make it.
  mutable std::optional<Quads> quads_;
  // The opacity the vertex colours carry.
  std::uint8_t vertexOpacity_ = 255;
  // What draw() hands over for one texture, kept to spare an allocation a frame.
  std::vector<DrawVertex> visibleVertices_;
};

}  // namespace rp
