#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/tilemap/TMXDataDecoder.h"
#include "engine/tilemap/TMXLayerBase.h"

namespace rp {

class TMXParseContext;

// A tile layer as read from a map: its size in tiles and its raw GIDs with the flip flags still in
// their top bits (see TMXTileFlags.h), row by row from the top row. Tile coordinates are (column,
// row) with row 0 at the top, as in Tiled. Reads outside the layer give 0, the empty tile, and writes
// outside it are ignored, so that callers clearing a square around a tile need not clip it first.
class TMXLayerInfo final : public TMXLayerBase {
 public:
  using Tiles = TMXDataDecoder::Tiles;

  // Reads the <layer> element `node`; throws TMXError through `context`.
  static RefPtr<TMXLayerInfo> createFromElement(const pugi::xml_node& node, TMXParseContext& context,
                                                const Group& group);

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  const Tiles& getTiles() const { return tiles_; }

  bool containsTile(int column, int row) const;
  std::uint32_t getRawTileAt(int column, int row) const;
  std::uint32_t getGIDAt(int column, int row) const;
  std::uint32_t getFlagsAt(int column, int row) const;
  void setTileAt(int column, int row, std::uint32_t gid, std::uint32_t flags);
  void removeTileAt(int column, int row);

 private:
  TMXLayerInfo() = default;
  std::size_t indexOf(int column, int row) const;

  int width_ = 0;
  int height_ = 0;
  Tiles tiles_;
};

}  // namespace rp
