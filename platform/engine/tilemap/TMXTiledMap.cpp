/*
 * Turns a TMX map into a scene node: the file becomes a TMXMapInfo, its images a TMXTileAtlas, and
 * each tile layer a TMXLayer child. Either loading step can fail and ends the chain with null. The
 * node and its layers share one map info and one atlas; layer lookups scan the children, while
 * sizes, properties and object groups come from the map info.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include "engine/io/FileUtils.h"

namespace rp {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile, std::string* error) {
  RefPtr<TMXMapInfo> mapInfo = TMXMapInfo::createFromFile(FileUtils::shared().fullPathForFilename(tmxFile), error);
  return mapInfo ? createWithMapInfo(mapInfo.get(), error) : nullptr;
}

TMXTiledMap* TMXTiledMap::createWithMapInfo(TMXMapInfo* mapInfo, std::string* error) {
  if (!mapInfo) return nullptr;
  RefPtr<TMXTileAtlas> atlas = TMXTileAtlas::create(*mapInfo, error);
  // The atlas is loaded before the node exists because the constructor has no way to report a
  // failure.
  return atlas ? initialized(new TMXTiledMap(mapInfo, atlas.get())) : nullptr;
}

TMXTiledMap::TMXTiledMap(TMXMapInfo* mapInfo, TMXTileAtlas* atlas) : mapInfo_(mapInfo), atlas_(atlas) {
  // Both getters read mapInfo_, which the initializer list has already set. A map of 20 by 15
  // tiles of 32 pixels gets a content size of 640 by 480.
  const Size tile = getTileSize();
  const Size size = getMapSize();
  setContentSize({size.width * tile.width, size.height * tile.height});
  int zOrder = 0;
  for (const RefPtr<TMXLayerInfo>& layer : mapInfo_->getLayers()) {
    addChild(TMXLayer::create(mapInfo_.get(), layer.get(), atlas_.get()), zOrder++);
  }
}

Size TMXTiledMap::getMapSize() const {
  return {static_cast<float>(mapInfo_->getWidth()), static_cast<float>(mapInfo_->getHeight())};
}

Size TMXTiledMap::getTileSize() const {
  return {static_cast<float>(mapInfo_->getTileWidth()), static_cast<float>(mapInfo_->getTileHeight())};
}

String* TMXTiledMap::propertyNamed(const std::string& name) const {
  return getProperties()->objectForKeyAs<String>(name);
}

Dictionary* TMXTiledMap::propertiesForGID(std::uint32_t gid) const { return mapInfo_->getPropertiesForGID(gid); }

TMXLayer* TMXTiledMap::layerNamed(const std::string& name) const {
  for (const RefPtr<Node>& child : getChildren()) {
    // Children that are not tile layers are skipped, and a layer removed from the node is no
    // longer found.
    auto* layer = dynamic_cast<TMXLayer*>(child.get());
    if (layer && layer->getLayerName() == name) return layer;
  }
  return nullptr;
}

std::vector<TMXLayer*> TMXTiledMap::getLayers() const {
  std::vector<TMXLayer*> layers;
  for (const RefPtr<Node>& child : getChildren()) {
    if (auto* layer = dynamic_cast<TMXLayer*>(child.get())) layers.push_back(layer);
  }
  return layers;
}

TMXObjectGroup* TMXTiledMap::objectGroupNamed(const std::string& name) const {
  for (const RefPtr<TMXObjectGroup>& group : getObjectGroups()) {
    if (group->getName() == name) return group.get();
  }
  return nullptr;
}

}  // namespace rp
