/*
 * Reads a <tileset> element, from the map itself or from a document of its own, and answers
 * questions about its tiles' sizes, properties and GID range. The two factories settle the first
 * GID and then share readBody(). They differ on failure: createFromString() catches the error and
 * returns null, while createFromElement() lets it pass to its caller. firstGid_ must be set before
 * readBody() runs, since it limits the tile ids accepted there.
 */
#include "engine/tilemap/TMXTilesetInfo.h"

#include <algorithm>

#include "engine/tilemap/TMXDocument.h"
#include "engine/tilemap/TMXError.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXParseContext.h"
#include "engine/tilemap/TMXTileFlags.h"

namespace rp {
namespace {

// A missing attribute counts as 0 and passes; only a negative value is an error.
int readNonNegative(const TMXDocument& document, const pugi::xml_node& node, const char* name) {
  int value = document.readInt(node, name, 0);
  if (value < 0) document.fail(node, std::string("<") + node.name() + "> " + name + " must not be negative");
  return value;
}

}  // namespace

RefPtr<TMXTilesetInfo> TMXTilesetInfo::createFromString(std::string_view xml, const std::string& path,
                                                        std::uint32_t firstGid, std::string* error) {
  try {
    TMXDocument document{std::string(xml), path};
    auto tileset = RefPtr<TMXTilesetInfo>::adopt(new TMXTilesetInfo());
    tileset->firstGid_ = firstGid;
    // A tileset read alone gets a pool for this call, whereas one read for a map uses the pool of
    // the parse context.
    StringPool strings;
    tileset->readBody(document, document.root("tileset"), strings);
    return tileset;
  } catch (const TMXError& failure) {
    TMXDocument::report(failure.what(), error);
  } catch (const std::bad_alloc&) {
    TMXDocument::report(path + ": out of memory", error);
  }
  return nullptr;
}

RefPtr<TMXTilesetInfo> TMXTilesetInfo::createFromElement(const pugi::xml_node& node, const TMXParseContext& context) {
  const TMXDocument& map = context.getDocument();
  auto tileset = RefPtr<TMXTilesetInfo>::adopt(new TMXTilesetInfo());
  // Tested apart from the range, since the default of 0 would otherwise be reported as an
  // out-of-range value.
  if (!node.attribute("firstgid")) map.fail(node, "<tileset> firstgid is missing");
  tileset->firstGid_ = map.readUnsigned(node, "firstgid", 0);
  // The upper limit keeps the first GID clear of the four flag bits.
  if (tileset->firstGid_ < 1 || tileset->firstGid_ > kTMXTileGIDMask) {
    map.fail(node, "<tileset> firstgid " + std::to_string(tileset->firstGid_) + " is out of range");
  }
  pugi::xml_attribute source = node.attribute("source");
  if (!source) {
    tileset->readBody(map, node, context.getStrings());
    return tileset;
  }
  tileset->source_ = source.value();
  tileset->sourcePath_ = map.resolve(tileset->source_);
  auto external = context.loadReferenced(map, node, tileset->source_, "tileset");
  // From here on the external root supplies everything; of the map's own element only firstgid and
  // source are used.
  tileset->readBody(*external, external->root("tileset"), context.getStrings());
  return tileset;
}

void TMXTilesetInfo::readBody(const TMXDocument& document, const pugi::xml_node& node, StringPool& strings) {
  name_ = node.attribute("name").value();
  tileWidth_ = document.readSize(node, "tilewidth", TMXMapInfo::kMaxTileSize);
  tileHeight_ = document.readSize(node, "tileheight", TMXMapInfo::kMaxTileSize);
  spacing_ = readNonNegative(document, node, "spacing");
  margin_ = readNonNegative(document, node, "margin");
  columns_ = readNonNegative(document, node, "columns");
  tileCount_ = readNonNegative(document, node, "tilecount");
  if (pugi::xml_attribute alignment = node.attribute("objectalignment")) objectAlignment_ = alignment.value();
  if (pugi::xml_node offset = node.child("tileoffset")) {
    tileOffset_ = {static_cast<float>(document.readDouble(offset, "x", 0)),
                   static_cast<float>(document.readDouble(offset, "y", 0))};
  }
  document.readProperties(node, strings, properties_);

  if (pugi::xml_node image = node.child("image")) {
    if (pugi::xml_attribute source = image.attribute("source")) imageSource_ = document.resolve(source.value());
    imageWidth_ = readNonNegative(document, image, "width");
    imageHeight_ = readNonNegative(document, image, "height");
    // Files from before Tiled 0.13 leave the counts out; the image grid gives them.
    auto fit = [&](long long extent, long long tile) {
      // n tiles have n - 1 gaps, hence the added spacing. A width of 265 with margin 1, spacing 1
      // and 32-pixel tiles gives (263 + 1) / 33 = 8. A missing image size leaves nothing inside
      // the margins and yields 0.
      long long inner = extent - 2LL * margin_;
      return inner > 0 ? (inner + spacing_) / (tile + spacing_) : 0LL;
    };
    // No tileset can have more tiles than there are GIDs, and the limit also makes the narrowing
    // to int lossless.
    auto clamped = [](long long count) { return static_cast<int>(std::min<long long>(count, kTMXTileGIDMask)); };
    // The test is for the attribute, not its value, so a written 0 stays 0. Columns must be
    // settled first because the tile count multiplies them by the rows: 8 columns and 4 rows give
    // 32.
    if (!node.attribute("columns")) columns_ = clamped(fit(imageWidth_, tileWidth_));
    if (!node.attribute("tilecount")) tileCount_ = clamped(columns_ * fit(imageHeight_, tileHeight_));
  }

  // A first GID plus any id up to this one still fits in the GID bits, so it cannot spill into the
  // flags.
  std::uint32_t lastLocalId = kTMXTileGIDMask - firstGid_;
  for (pugi::xml_node element : node.children("tile")) {
    pugi::xml_attribute idAttribute = element.attribute("id");
    if (!idAttribute) document.fail(element, "<tile> id is missing");
    std::uint32_t id = document.readUnsigned(element, idAttribute, 0);
    if (id > lastLocalId) document.fail(element, "<tile> id " + std::to_string(id) + " is beyond the last GID");
    // Tiled writes the tiles by ascending id, so the end is where each goes.
    Tile& tile = tiles_.try_emplace(tiles_.end(), id)->second;
    // A repeated id lands in the same entry: its type is replaced, but its properties and image
    // source change only if the later element has them.
    pugi::xml_attribute type = element.attribute("type");
    tile.type = type ? type.value() : element.attribute("class").value();
    pugi::xml_node properties;
    pugi::xml_node image;
    // One walk finds the first child of each name; later ones of the same name are ignored.
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      const std::string_view name = child.name();
      if (name == "properties" && !properties) properties = child;
      if (name == "image" && !image) image = child;
    }
    if (properties) tile.properties = document.readProperties(element, strings);
    if (image) {
      if (pugi::xml_attribute source = image.attribute("source")) tile.imageSource = document.resolve(source.value());
      tile.imageWidth = readNonNegative(document, image, "width");
      tile.imageHeight = readNonNegative(document, image, "height");
    }
  }
}

Dictionary* TMXTilesetInfo::getTileProperties(std::uint32_t localId) const {
  auto found = tiles_.find(localId);
  return found == tiles_.end() ? nullptr : found->second.properties.get();
}

std::uint32_t TMXTilesetInfo::getGIDCount() const {
  std::uint32_t count = static_cast<std::uint32_t>(tileCount_);
  // The map is ordered, so the last key is the highest id. A collection of 6 tiles whose highest
  // id is 9 spans 10 GIDs.
  if (!tiles_.empty()) count = std::max(count, tiles_.rbegin()->first + 1);
  return count;
}

Size TMXTilesetInfo::getTileSizeForGID(std::uint32_t gid) const {
  // A GID below firstGid_ wraps to a huge id: 3 - 5 becomes 4294967294. That finds no tile, so the
  // tileset's common size is returned.
  auto found = tiles_.find(tmxGID(gid) - firstGid_);
  // Both dimensions must be known; a tile image that states only one falls back to the common
  // size.
  if (found != tiles_.end() && found->second.imageWidth > 0 && found->second.imageHeight > 0) {
    return {static_cast<float>(found->second.imageWidth), static_cast<float>(found->second.imageHeight)};
  }
  return {static_cast<float>(tileWidth_), static_cast<float>(tileHeight_)};
}

}  // namespace rp
