#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/tilemap/TMXLayerBase.h"
#include "engine/tilemap/TMXLayerInfo.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace rp {

class TMXDocument;
class TMXParseContext;

// A TMX map as Tiled writes it, read into memory: the entry point of the tile map reader.
//
// Orthogonal, fixed-size maps only; other orientations and infinite maps are refused with a message.
// Tilesets may be embedded or external (.tsx), several per map; layer data may use any of Tiled's
// encodings (see TMXDataDecoder). Group layers are flattened into map order (see TMXLayerBase),
// image layers are skipped, objects made from templates get their template's values. Every
// property, typed or not, arrives as a String.
//
// Each tileset tile that has properties has one dictionary, shared by every tile of its GID and
// writable: what one reader writes into it, every later reader of that GID sees.
//
// Sizes are checked before anything is allocated for them, and compressed data is never inflated
// past the layer it fills, so a hostile map can neither exhaust memory nor overrun a buffer. Any
// fault fails the whole map with one message "<file>:<line>: <what is wrong>" naming the file (the
// .tsx or .tx when the fault is there) and, for layer data, the layer; a map file that cannot be
// read at all gives "<file>: <why>".
class TMXMapInfo final : public Ref {
 public:
  // Tiles in one layer, and in all layers of a map together (4 bytes each).
  static constexpr std::size_t kMaxLayerTiles = std::size_t{1} << 24;
  static constexpr std::size_t kMaxMapTiles = std::size_t{1} << 25;
  static constexpr int kMaxTileSize = 1 << 16;

  // Null on failure, with the message in `error`, or logged when `error` is null.
  static RefPtr<TMXMapInfo> createFromFile(const std::string& path, std::string* error = nullptr);
  // Reads a map held in memory; `path` names it in messages and anchors its relative paths.
  static RefPtr<TMXMapInfo> createFromString(std::string_view xml, const std::string& path,
                                             std::string* error = nullptr);

  const std::string& getFilename() const { return filename_; }
  const std::string& getOrientation() const { return orientation_; }
  const std::string& getRenderOrder() const { return renderOrder_; }
  // In tiles.
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  // In map pixels.
  int getTileWidth() const { return tileWidth_; }
  int getTileHeight() const { return tileHeight_; }
  // Never null.
  Dictionary* getProperties() const { return properties_.get(); }

  // By ascending first GID.
  const std::vector<RefPtr<TMXTilesetInfo>>& getTilesets() const { return tilesets_; }
  // Tile layers and object groups together, in map order.
  const std::vector<RefPtr<TMXLayerBase>>& getAllLayers() const { return allLayers_; }
  const std::vector<RefPtr<TMXLayerInfo>>& getLayers() const { return layers_; }
  const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return objectGroups_; }

  // The tileset `gid` (flags ignored) belongs to, or null.
  const TMXTilesetInfo* getTilesetForGID(std::uint32_t gid) const;
  // The shared, writable property dictionary of `gid` (flags ignored), or null when its tile has none.
  Dictionary* getPropertiesForGID(std::uint32_t gid) const;

 private:
  TMXMapInfo() = default;
  static RefPtr<TMXMapInfo> createFromDocument(const TMXDocument& document, std::string* error);
  void read(TMXParseContext& context);
  void readTilesets(TMXParseContext& context, const pugi::xml_node& map);
  void readLayers(TMXParseContext& context, const pugi::xml_node& parent, const TMXLayerBase::Group& group, int depth);

  std::string filename_;
  std::string orientation_ = "orthogonal";
  std::string renderOrder_ = "right-down";
  int width_ = 0;
  int height_ = 0;
  int tileWidth_ = 0;
  int tileHeight_ = 0;
  RefPtr<Dictionary> properties_ = makeRef<Dictionary>();
  std::vector<RefPtr<TMXTilesetInfo>> tilesets_;
  std::vector<RefPtr<TMXLayerBase>> allLayers_;
  std::vector<RefPtr<TMXLayerInfo>> layers_;
  std::vector<RefPtr<TMXObjectGroup>> objectGroups_;
  std::unordered_map<std::uint32_t, RefPtr<Dictionary>> gidProperties_;
};

}  // namespace rp
