#include "engine/tilemap/TMXLayerInfo.h"

#include "engine/tilemap/TMXDataDecoder.h"
#include "engine/tilemap/TMXDocument.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXParseContext.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace rp {

RefPtr<TMXLayerInfo> TMXLayerInfo::createFromElement(const pugi::xml_node& node, TMXParseContext& context,
                                                     const Group& group) {
  const TMXDocument& document = context.getDocument();
  const TMXMapInfo& map = context.getMap();
  auto layer = RefPtr<TMXLayerInfo>::adopt(new TMXLayerInfo());
  layer->readCommon(document, node, group);
  std::string what = "layer '" + layer->getName() + "'";
  // Maps from before Tiled 1.0 may leave a layer's size out; it was always the map's.
  constexpr int kMaxSide = static_cast<int>(TMXMapInfo::kMaxLayerTiles);
  layer->width_ = node.attribute("width") ? document.readSize(node, "width", kMaxSide) : map.getWidth();
  layer->height_ = node.attribute("height") ? document.readSize(node, "height", kMaxSide) : map.getHeight();
  context.reserveTiles(node, what, layer->width_, layer->height_);
  pugi::xml_node data = node.child("data");
  if (!data) document.fail(node, what + ": no <data>");
  std::size_t count = static_cast<std::size_t>(layer->width_) * static_cast<std::size_t>(layer->height_);
  layer->tiles_ = TMXDataDecoder::decode(document, data, count, what);

  // GIDs of one tileset cluster, so remembering the last tileset's range spares most lookups.
  std::uint32_t rangeBegin = 1;
  std::uint32_t rangeEnd = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t gid = tmxGID(layer->tiles_[i]);
    if (gid == 0 || (gid >= rangeBegin && gid < rangeEnd)) continue;
    const TMXTilesetInfo* tileset = map.getTilesetForGID(gid);
    if (!tileset) {
      document.fail(data, what + ": tile GID " + std::to_string(gid) + " at column " +
                              std::to_string(i % static_cast<std::size_t>(layer->width_)) + ", row " +
                              std::to_string(i / static_cast<std::size_t>(layer->width_)) + " belongs to no tileset");
    }
    rangeBegin = tileset->getFirstGid();
    rangeEnd = tileset->getGIDCount() == 0 ? gid + 1 : rangeBegin + tileset->getGIDCount();
  }
  return layer;
}

bool TMXLayerInfo::containsTile(int column, int row) const {
  return column >= 0 && row >= 0 && column < width_ && row < height_;
}

std::size_t TMXLayerInfo::indexOf(int column, int row) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column);
}

std::uint32_t TMXLayerInfo::getRawTileAt(int column, int row) const {
  return containsTile(column, row) ? tiles_[indexOf(column, row)] : 0;
}

std::uint32_t TMXLayerInfo::getGIDAt(int column, int row) const { return tmxGID(getRawTileAt(column, row)); }

std::uint32_t TMXLayerInfo::getFlagsAt(int column, int row) const { return tmxFlags(getRawTileAt(column, row)); }

void TMXLayerInfo::setTileAt(int column, int row, std::uint32_t gid, std::uint32_t flags) {
  if (containsTile(column, row)) tiles_[indexOf(column, row)] = tmxRawTile(gid, flags);
}

void TMXLayerInfo::removeTileAt(int column, int row) { setTileAt(column, row, 0, 0); }

}  // namespace rp

