// ridgeplay-tool tmx FILE: prints a TMX map as JSON in Tiled's own JSON map format, limited to what
// the game's reader takes from it, so that Tiled's export of the same map (tiled --export-map json)
// can be compared with it key by key. Where the reader changes the map, the output shows the reader's
// view: group layers are flattened into map order (offsets added, opacities multiplied, visibility
// combined), image layers are left out, templates are applied, external tilesets are written out
// in full with their image paths relative to the map, and property values are the Strings the game
// gets (without Tiled's "type").
#include <array>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ToolCommand.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace rptool {
namespace {

using Json = nlohmann::ordered_json;

// Floats go through their shortest text so that an opacity of 0.3 prints as 0.3, as Tiled has it,
// rather than as the nearest double of the float.
double exact(float value) {
  std::array<char, 32> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  double result = 0;
  std::from_chars(buffer.data(), end, result);
  return error == std::errc() ? result : static_cast<double>(value);
}

// Class-typed properties are nested dictionaries; the reader bounds their depth.
Json valueJson(const rp::Ref* value) {
  if (const auto* text = rp::as<rp::String>(value)) return text->getText();
  Json members = Json::object();
  if (const auto* dictionary = rp::as<rp::Dictionary>(value)) {
    for (const auto& [key, item] : *dictionary) members[key] = valueJson(item.get());
  }
  return members;
}

void addProperties(Json& json, const rp::Dictionary* properties) {
  if (!properties || properties->empty()) return;
  Json list = Json::array();
  for (const auto& [name, value] : *properties) list.push_back({{"name", name}, {"value", valueJson(value.get())}});
  json["properties"] = std::move(list);
}

class MapWriter {
 public:
  explicit MapWriter(const rp::TMXMapInfo& map)
      : map_(map), directory_(std::filesystem::path(map.getFilename()).lexically_normal().parent_path()) {}

  Json write() const {
    Json json = Json::object();
    json["type"] = "map";
    json["orientation"] = map_.getOrientation();
    json["renderorder"] = map_.getRenderOrder();
    json["infinite"] = false;
    json["width"] = map_.getWidth();
    json["height"] = map_.getHeight();
    json["tilewidth"] = map_.getTileWidth();
    json["tileheight"] = map_.getTileHeight();
    addProperties(json, map_.getProperties());
    Json layers = Json::array();
    for (const auto& layer : map_.getAllLayers()) {
      if (const auto* tiles = dynamic_cast<const rp::TMXLayerInfo*>(layer.get())) {
        layers.push_back(tileLayer(*tiles));
      } else if (const auto* objects = dynamic_cast<const rp::TMXObjectGroup*>(layer.get())) {
        layers.push_back(objectGroup(*objects));
      }
    }
    json["layers"] = std::move(layers);
    Json tilesets = Json::array();
    for (const auto& tileset : map_.getTilesets()) tilesets.push_back(tilesetJson(*tileset));
    json["tilesets"] = std::move(tilesets);
    return json;
  }

 private:
  // Image paths as Tiled writes them in a map: relative to the map's directory.
  std::string relative(const std::string& path) const {
    if (directory_.empty()) return path;
    std::filesystem::path result = std::filesystem::path(path).lexically_relative(directory_);
    return result.empty() ? path : result.generic_string();
  }

  static void addCommon(Json& json, const rp::TMXLayerBase& layer, const char* type) {
    json["id"] = layer.getId();
    json["name"] = layer.getName();
    json["type"] = type;
    json["opacity"] = exact(layer.getOpacity());
    json["visible"] = layer.isVisible();
    rp::Point offset = layer.getOffset();
    if (offset.x != 0 || offset.y != 0) {
      json["offsetx"] = exact(offset.x);
      json["offsety"] = exact(offset.y);
    }
    addProperties(json, layer.getProperties());
  }

  static Json tileLayer(const rp::TMXLayerInfo& layer) {
    Json json = Json::object();
    addCommon(json, layer, "tilelayer");
    json["width"] = layer.getWidth();
    json["height"] = layer.getHeight();
    json["data"] = layer.getTiles();
    return json;
  }

  static Json objectGroup(const rp::TMXObjectGroup& group) {
    Json json = Json::object();
    addCommon(json, group, "objectgroup");
    Json objects = Json::array();
    for (const auto& info : group.getObjectInfos()) objects.push_back(objectJson(info));
    json["objects"] = std::move(objects);
    return json;
  }

  static Json objectJson(const rp::TMXObjectInfo& info) {
    using Shape = rp::TMXObjectInfo::Shape;
    Json json = Json::object();
    json["id"] = info.id;
    json["name"] = info.name;
    json["type"] = info.type;
    json["x"] = info.x;
    json["y"] = info.y;
    json["width"] = info.width;
    json["height"] = info.height;
    json["rotation"] = info.rotation;
    json["visible"] = info.visible;
    if (info.isTile()) json["gid"] = info.gid;
    switch (info.shape) {
      case Shape::kEllipse:
        json["ellipse"] = true;
        break;
      case Shape::kPoint:
        json["point"] = true;
        break;
      case Shape::kPolygon:
      case Shape::kPolyline: {
        Json points = Json::array();
        for (const auto& vertex : info.points) points.push_back({{"x", vertex.x}, {"y", vertex.y}});
        json[info.shape == Shape::kPolygon ? "polygon" : "polyline"] = std::move(points);
        break;
      }
      case Shape::kText:
        json["text"] = {{"text", info.text}};
        break;
      case Shape::kRectangle:
        break;
    }
    addProperties(json, info.properties.get());
    return json;
  }

  Json tilesetJson(const rp::TMXTilesetInfo& tileset) const {
    Json json = Json::object();
    json["firstgid"] = tileset.getFirstGid();
    json["name"] = tileset.getName();
    json["tilewidth"] = tileset.getTileWidth();
    json["tileheight"] = tileset.getTileHeight();
    json["spacing"] = tileset.getSpacing();
    json["margin"] = tileset.getMargin();
    json["columns"] = tileset.getColumns();
    json["tilecount"] = tileset.getTileCount();
    if (!tileset.getImageSource().empty()) {
      json["image"] = relative(tileset.getImageSource());
      json["imagewidth"] = tileset.getImageWidth();
      json["imageheight"] = tileset.getImageHeight();
    }
    if (tileset.getObjectAlignment() != "unspecified") json["objectalignment"] = tileset.getObjectAlignment();
    rp::Point offset = tileset.getTileOffset();
    if (offset.x != 0 || offset.y != 0) json["tileoffset"] = {{"x", exact(offset.x)}, {"y", exact(offset.y)}};
    addProperties(json, tileset.getProperties());
    Json tiles = Json::array();
    for (const auto& [id, tile] : tileset.getTiles()) {
      Json entry = {{"id", id}};
      if (!tile.type.empty()) entry["type"] = tile.type;
      if (!tile.imageSource.empty()) {
        entry["image"] = relative(tile.imageSource);
        entry["imagewidth"] = tile.imageWidth;
        entry["imageheight"] = tile.imageHeight;
      }
      addProperties(entry, tile.properties.get());
      tiles.push_back(std::move(entry));
    }
    if (!tiles.empty()) json["tiles"] = std::move(tiles);
    return json;
  }

  const rp::TMXMapInfo& map_;
  std::filesystem::path directory_;
};

void printMap(const std::string& file) {
  std::string error;
  rp::RefPtr<rp::TMXMapInfo> map = rp::TMXMapInfo::createFromFile(file, &error);
  if (!map) {
    std::cerr << error << "\n";
    ToolCommand::exitStatus() = 1;
    return;
  }
  // Names in content may hold bytes that are not UTF-8; they show as U+FFFD instead of stopping the dump.
  std::cout << MapWriter(*map).write().dump(1, ' ', false, Json::error_handler_t::replace) << "\n";
  ToolCommand::exitStatus() = 0;
}

const ToolCommand registration([](CLI::App& app) {
  auto file = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("tmx", "Print a TMX map as JSON in Tiled's JSON map format, as the game reads it.");
  command->add_option("FILE", *file, "the .tmx file")->required();
  command->callback([file] { printMap(*file); });
});

}  // namespace
}  // namespace rptool
