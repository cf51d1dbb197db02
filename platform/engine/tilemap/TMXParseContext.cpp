/*
 * Does the bookkeeping that spans the reading of a whole map: it counts tiles against the limits
 * before layers allocate them, opens referenced files, and translates a template's tile numbers
 * into the map's. Templates are cached by resolved path and their tilesets matched against those
 * already in the map, so the map's tilesets must be read before its objects.
 */
#include "engine/tilemap/TMXParseContext.h"

#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace rp {

// With a template firstgid of 1 and 101 in the map, GID 5 becomes 105 and keeps its flags. GID 0
// returns early, as `tileset` may be null then.
std::uint32_t TMXParseContext::Template::mapGID(std::uint32_t raw) const {
  std::uint32_t gid = tmxGID(raw);
  if (gid == 0) return raw;
  return tmxRawTile(gid - templateFirstGid + tileset->getFirstGid(), tmxFlags(raw));
}

void TMXParseContext::reserveTiles(const pugi::xml_node& node, const std::string& layer, int width, int height) {
  std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count > TMXMapInfo::kMaxLayerTiles) {
    document_.fail(node, layer + ": " + std::to_string(width) + " x " + std::to_string(height) +
                             " tiles is more than the " + std::to_string(TMXMapInfo::kMaxLayerTiles) +
                             " a layer may hold");
  }
  // The subtraction cannot wrap, as tilesReserved_ never passes the limit. Two layers of 16777216
  // tiles fill the 33554432 exactly; a third of one tile is refused.
  if (count > TMXMapInfo::kMaxMapTiles - tilesReserved_) {
    document_.fail(node, layer + ": the map's layers would hold more than the " +
                             std::to_string(TMXMapInfo::kMaxMapTiles) + " tiles a map may hold");
  }
  tilesReserved_ += count;
}

std::unique_ptr<TMXDocument> TMXParseContext::loadReferenced(const TMXDocument& from, const pugi::xml_node& node,
                                                             const std::string& reference, const char* what) const {
  std::string path = from.resolve(reference);
  std::string reason;
  auto text = TMXDocument::readFile(path, &reason);
  if (!text) from.fail(node, std::string(what) + " '" + reference + "' cannot be read: " + path + ": " + reason);
  return std::make_unique<TMXDocument>(std::move(*text), path);
}

const TMXParseContext::Template& TMXParseContext::loadTemplate(const TMXDocument& from, const pugi::xml_node& node,
                                                               const std::string& reference) {
  std::string path = from.resolve(reference);
  if (auto found = templates_.find(path); found != templates_.end()) return found->second;

  Template loaded;
  loaded.document = loadReferenced(from, node, reference, "template");
  const TMXDocument& document = *loaded.document;
  pugi::xml_node root = document.root("template");
  loaded.object = root.child("object");
  if (!loaded.object) document.fail(root, "<template> has no <object>");
  if (std::uint32_t gid = tmxGID(document.readUnsigned(loaded.object, "gid", 0)); gid != 0) {
    pugi::xml_node tileset = root.child("tileset");
    if (!tileset || !tileset.attribute("source")) {
      document.fail(loaded.object, "a tile object template needs an external <tileset>");
    }
    loaded.templateFirstGid = document.readUnsigned(tileset, "firstgid", 1);
    // Resolved against the template's own file, where its relative path starts, not against the
    // map.
    std::string source = document.resolve(tileset.attribute("source").value());
    for (const auto& candidate : map_.getTilesets()) {
      if (candidate->getSourcePath() == source) {
        loaded.tileset = candidate.get();
        break;
      }
    }
    if (!loaded.tileset) {
      from.fail(node, "template '" + reference + "' uses the tileset " + source + ", which the map does not have");
    }
    // Keeps mapGID() from wrapping below zero or spilling into the flag bits; the sum is 64-bit so
    // that it cannot overflow itself.
    if (gid < loaded.templateFirstGid ||
        std::uint64_t{gid} - loaded.templateFirstGid + loaded.tileset->getFirstGid() > kTMXTileGIDMask) {
      document.fail(loaded.object, "tile GID " + std::to_string(gid) + " is outside the template's tileset");
    }
  }
  // A template that failed a check never gets here, so it is not cached. std::map elements do not
  // move, so the returned reference stays valid while more templates load.
  return templates_.emplace(path, std::move(loaded)).first->second;
}

}  // namespace rp
