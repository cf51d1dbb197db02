#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTileAtlas.h"

namespace rp {

// A TMX map as a node: its tile layers are its children, in map order (z-orders 0, 1, 2, … and
// later moved with reorderChild), its object groups and properties are read from the file.
//
// The node's content size is the map's size in points (one map pixel is one point), with the origin
// at the map's bottom-left corner; each layer draws in that space (see TMXLayer). Object groups give
// every object as a dictionary whose "x" and "y" are already the object's lower-left corner in that
// space (see TMXObjectGroup).
//
// create() reads the file anew for every node, so what a level writes into its map (tiles, GID
// properties) never reaches the next level made from the same file.
class TMXTiledMap final : public Node {
 public:
  // `tmxFile` is found through FileUtils. Null when the map or one of its tileset images cannot be
  // read, with the reader's message (file, line, fault) in `error`, or logged when `error` is null.
  static TMXTiledMap* create(const std::string& tmxFile, std::string* error = nullptr);
  // A map already read, which the node takes over: its layers read and write the tiles of
  // `mapInfo`, so one TMXMapInfo serves one node. Null, with the message in `error` or the log, when
  // a tileset image cannot be loaded.
  static TMXTiledMap* createWithMapInfo(TMXMapInfo* mapInfo, std::string* error = nullptr);

  // In tiles.
  Size getMapSize() const;
  // In map pixels.
  Size getTileSize() const;
  // Never null.
  Dictionary* getProperties() const { return mapInfo_->getProperties(); }
  // Null when the map has no such property or it is not text.
  String* propertyNamed(const std::string& name) const;
  // The shared, writable dictionary of `gid` (flags ignored): every tile of that GID, in every layer,
  // sees what is written into it. Null when the tileset gives the tile no properties.
  Dictionary* propertiesForGID(std::uint32_t gid) const;

  // The first tile layer child of that name.
  TMXLayer* layerNamed(const std::string& name) const;
  // The tile layer children, in child (drawing) order.
  std::vector<TMXLayer*> getLayers() const;
  // The first object group of that name.
  TMXObjectGroup* objectGroupNamed(const std::string& name) const;
  // In map order.
  const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return mapInfo_->getObjectGroups(); }

  TMXMapInfo* getMapInfo() const { return mapInfo_.get(); }

 private:
  TMXTiledMap(TMXMapInfo* mapInfo, TMXTileAtlas* atlas);

  RefPtr<TMXMapInfo> mapInfo_;
  RefPtr<TMXTileAtlas> atlas_;
};

}  // namespace rp
