#include "engine/tilemap/TMXLayerInfo.h"

#include <algorithm>
#include <array>

#include "engine/tilemap/TMXDataDecoder.h"
#include "engine/tilemap/TMXDocument.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXParseContext.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace rp {
namespace {

// Whether any GID of `tiles` lies above `last`. One signed comparison per tile, written so that the
// compiler makes a vector loop of it; it is the one pass over every tile of a compressed layer after
// its decode, so machines with AVX2 run it eight lanes at a time (the choice is made once, at load).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
[[gnu::target_clones("avx2", "default")]]
#endif
bool anyAbove(const std::uint32_t* tiles, std::size_t count, std::int32_t last) {
  auto outside = [last](std::uint32_t raw) { return static_cast<std::int32_t>(tmxGID(raw)) > last ? ~0u : 0u; };
  // Sixteen lanes, each its own accumulator: two AVX2 vectors or four SSE2 ones a step, combined once
  // at the end.
  constexpr std::size_t kLanes = 16;
  std::array<std::uint32_t, kLanes> found{};
  const std::uint32_t* at = tiles;
  const std::size_t steps = count / kLanes;
  for (std::size_t step = 0; step < steps; ++step, at += kLanes) {
    for (std::size_t lane = 0; lane < kLanes; ++lane) found[lane] |= outside(at[lane]);
  }
  for (std::size_t i = steps * kLanes; i < count; ++i) found[0] |= outside(tiles[i]);
  std::uint32_t any = 0;
  for (std::uint32_t lane : found) any |= lane;
  return any != 0;
}

// Whether every GID of `tiles` belongs to a tileset, when the map's tilesets number their tiles
// from 1 without a gap; false when they leave one, or when a GID lies beyond them.
bool allCovered(const TMXMapInfo& map, const TMXLayerInfo::Tiles& tiles) {
  std::uint32_t end = 1;
  for (const RefPtr<TMXTilesetInfo>& tileset : map.getTilesets()) {
    if (tileset->getFirstGid() != end) return false;
    // A tileset that does not say how many tiles it has takes every GID from its first on.
    if (tileset->getGIDCount() == 0) return true;
    end = tileset->getFirstGid() + tileset->getGIDCount();
  }
  // GIDs below the end pass, the empty tile among them; GIDs fit in 28 bits, so signed is exact.
  const auto last = static_cast<std::int32_t>(std::min<std::uint32_t>(end, kTMXTileGIDMask) - 1);
  return !anyAbove(tiles.data(), tiles.size(), last);
}

}  // namespace

RefPtr<TMXLayerInfo> TMXLayerInfo::createFromElement(const pugi::xml_node& node, TMXParseContext& context,
                                                     const Group& group) {
  const TMXDocument& document = context.getDocument();
  const TMXMapInfo& map = context.getMap();
  auto layer = RefPtr<TMXLayerInfo>::adopt(new TMXLayerInfo());
  layer->readCommon(document, node, group, context.getStrings());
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

  if (allCovered(map, layer->tiles_)) return layer;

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

