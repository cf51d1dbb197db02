/*
 * Reads a TMX map into tilesets, layers and object groups, and answers which tileset or properties
 * a GID has. Both entry points parse a document, run the same read over it and turn failures into
 * a null result with a message. Tilesets are read before layers, because reading a layer checks
 * its GIDs against them, and they are kept sorted by first GID, which the lookup relies on. Groups
 * are walked recursively and leave only their combined state in the layers inside them.
 */
#include "engine/tilemap/TMXMapInfo.h"

#include <algorithm>
#include <new>

#include "engine/tilemap/TMXDocument.h"
#include "engine/tilemap/TMXError.h"
#include "engine/tilemap/TMXParseContext.h"
#include "engine/tilemap/TMXTileFlags.h"

namespace rp {
namespace {

// Runs `load` and turns a TMXError or a failed allocation into a reported message and null; other
// exceptions pass through. An allocation failure carries no file name of its own, so the path is
// added here.
template <class Load>
RefPtr<TMXMapInfo> guarded(const std::string& path, std::string* error, Load load) {
  try {
    return load();
  } catch (const TMXError& failure) {
    TMXDocument::report(failure.what(), error);
  } catch (const std::bad_alloc&) {
    TMXDocument::report(path + ": out of memory", error);
  }
  return nullptr;
}

}  // namespace

RefPtr<TMXMapInfo> TMXMapInfo::createFromFile(const std::string& path, std::string* error) {
  return guarded(path, error, [&] {
    // The document must outlive the read, since the XML nodes handed around point into it. If the
    // read throws, the half-filled map is released with its RefPtr.
    auto document = TMXDocument::load(path);
    auto map = RefPtr<TMXMapInfo>::adopt(new TMXMapInfo());
    TMXParseContext context(*document, *map);
    map->read(context);
    return map;
  });
}

RefPtr<TMXMapInfo> TMXMapInfo::createFromString(std::string_view xml, const std::string& path, std::string* error) {
  return guarded(path, error, [&] {
    // The text is copied into a string of its own, so the caller's view need not stay valid after
    // the call.
    TMXDocument document{std::string(xml), path};
    auto map = RefPtr<TMXMapInfo>::adopt(new TMXMapInfo());
    TMXParseContext context(document, *map);
    map->read(context);
    return map;
  });
}

void TMXMapInfo::read(TMXParseContext& context) {
  const TMXDocument& document = context.getDocument();
  pugi::xml_node map = document.root("map");
  filename_ = document.getPath();
  // Without the attribute the member keeps its initial value, which then has to pass the same
  // check.
  if (pugi::xml_attribute orientation = map.attribute("orientation")) orientation_ = orientation.value();
  if (orientation_ != "orthogonal") {
    document.fail(map, "orientation '" + orientation_ + "' is not supported, only orthogonal maps are");
  }
  if (document.readFlag(map, "infinite", false)) {
    document.fail(map, "infinite maps are not supported; give the map a fixed size in Tiled");
  }
  if (pugi::xml_attribute order = map.attribute("renderorder")) renderOrder_ = order.value();
  constexpr int kMaxSide = static_cast<int>(kMaxLayerTiles);
  width_ = document.readSize(map, "width", kMaxSide);
  height_ = document.readSize(map, "height", kMaxSide);
  // Each side may be within its limit while the product is not, so the product is checked too, in
  // size_t to keep the multiplication out of int.
  if (static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) > kMaxLayerTiles) {
    document.fail(map, std::to_string(width_) + " x " + std::to_string(height_) + " tiles is more than the " +
                           std::to_string(kMaxLayerTiles) + " a map layer may hold");
  }
  tileWidth_ = document.readSize(map, "tilewidth", kMaxTileSize);
  tileHeight_ = document.readSize(map, "tileheight", kMaxTileSize);
  document.readProperties(map, context.getStrings(), properties_);
  readTilesets(context, map);
  readLayers(context, map, TMXLayerBase::Group(), 0);
}

void TMXMapInfo::readTilesets(TMXParseContext& context, const pugi::xml_node& map) {
  std::vector<std::pair<RefPtr<TMXTilesetInfo>, pugi::xml_node>> read;
  for (pugi::xml_node node : map.children("tileset")) read.emplace_back(TMXTilesetInfo::createFromElement(node, context), node);
  // The stable sort leaves tilesets with equal first GIDs in file order, so the error below points
  // at the later of the two.
  std::stable_sort(read.begin(), read.end(),
                   [](const auto& a, const auto& b) { return a.first->getFirstGid() < b.first->getFirstGid(); });
  // Once sorted, equal first GIDs are neighbours, so comparing each tileset with the one before it
  // finds them.
  for (std::size_t i = 1; i < read.size(); ++i) {
    if (read[i].first->getFirstGid() == read[i - 1].first->getFirstGid()) {
      context.getDocument().fail(read[i].second, "tileset '" + read[i].first->getName() + "' has the same firstgid " +
                                                      std::to_string(read[i].first->getFirstGid()) + " as tileset '" +
                                                      read[i - 1].first->getName() + "'");
    }
  }
  // Counting first lets the table be sized once instead of growing while it is filled.
  std::size_t withProperties = 0;
  for (const auto& [tileset, node] : read) {
    for (const auto& [id, tile] : tileset->getTiles()) withProperties += tile.properties ? 1 : 0;
  }
  gidProperties_.reserve(withProperties);
  for (auto& [tileset, node] : read) {
    for (const auto& [id, tile] : tileset->getTiles()) {
      // Tiles are numbered from 0 within their tileset, so tile 4 of a tileset starting at GID 101
      // is stored under 105.
      if (tile.properties) gidProperties_[tileset->getFirstGid() + id] = tile.properties;
    }
    // Moving empties the local pointer, so it comes after the last use of the tileset.
    tilesets_.push_back(std::move(tileset));
  }
}

void TMXMapInfo::readLayers(TMXParseContext& context, const pugi::xml_node& parent, const TMXLayerBase::Group& group,
                            int depth) {
  for (pugi::xml_node node : parent.children()) {
    std::string_view kind = node.name();
    if (kind == "layer") {
      auto layer = TMXLayerInfo::createFromElement(node, context, group);
      // The shared list gets its reference before the typed list takes the pointer by move. It
      // holds both kinds in file order, which the two separate lists cannot tell.
      allLayers_.push_back(layer);
      layers_.push_back(std::move(layer));
    } else if (kind == "objectgroup") {
      auto objectGroup = TMXObjectGroup::createFromElement(node, context, group);
      allLayers_.push_back(objectGroup);
      objectGroups_.push_back(std::move(objectGroup));
    } else if (kind == "group") {
      // Bounds the recursion, so that a deeply nested file ends in an error and not in an
      // exhausted stack.
      if (depth + 1 >= TMXDocument::kMaxNesting) {
        context.getDocument().fail(node, "group layers nested deeper than " + std::to_string(TMXDocument::kMaxNesting));
      }
      readLayers(context, node, TMXLayerBase::enterGroup(context.getDocument(), node, group), depth + 1);
    }
    // Image layers, like the editor's own settings, hold nothing the game reads.
  }
}

// Finds the first tileset that starts after the GID and steps back one. With tilesets starting at
// 1 and 101, GID 100 falls to the first; if that one counts only 80 GIDs, the distance 99 lies
// beyond it and the result is null.
const TMXTilesetInfo* TMXMapInfo::getTilesetForGID(std::uint32_t gid) const {
  gid = tmxGID(gid);
  if (gid == 0) return nullptr;
  auto after = std::upper_bound(tilesets_.begin(), tilesets_.end(), gid,
                                [](std::uint32_t value, const auto& tileset) { return value < tileset->getFirstGid(); });
  // The GID lies below the first tileset, or there are no tilesets, so there is nothing to step
  // back to.
  if (after == tilesets_.begin()) return nullptr;
  const TMXTilesetInfo* tileset = std::prev(after)->get();
  std::uint32_t count = tileset->getGIDCount();
  // A count of 0 means the size is not known, and the tileset then takes every GID up to the next
  // one's first. The subtraction cannot wrap, as this tileset starts at or below the GID.
  if (count != 0 && gid - tileset->getFirstGid() >= count) return nullptr;
  return tileset;
}

Dictionary* TMXMapInfo::getPropertiesForGID(std::uint32_t gid) const {
  // The table is keyed by GIDs without flags, so a flipped tile finds the same properties as an
  // upright one.
  auto found = gidProperties_.find(tmxGID(gid));
  return found == gidProperties_.end() ? nullptr : found->second.get();
}

}  // namespace rp
