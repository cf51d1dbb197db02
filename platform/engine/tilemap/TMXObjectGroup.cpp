#include "engine/tilemap/TMXObjectGroup.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/base/String.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXParseContext.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace rp {
namespace {

// The shortest text that reads back as the same double, so that a coordinate written as "16" in
// the map arrives as "16" and not "16.000000".
std::string formatNumber(double value) {
  std::array<char, 32> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

void setString(Dictionary& dictionary, const std::string& key, std::string value) {
  dictionary.setObject(makeRef<String>(std::move(value)).get(), key);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Tiled's "x,y x,y ..." vertex lists.
std::optional<std::vector<TMXObjectInfo::Vertex>> parsePoints(std::string_view text) {
  std::vector<TMXObjectInfo::Vertex> points;
  std::size_t position = 0;
  while (true) {
    while (position < text.size() && isBlank(text[position])) ++position;
    if (position == text.size()) break;
    std::size_t start = position;
    while (position < text.size() && !isBlank(text[position])) ++position;
    std::string_view pair = text.substr(start, position - start);
    std::size_t comma = pair.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    TMXObjectInfo::Vertex vertex;
    const char* end = pair.data() + pair.size();
    auto first = std::from_chars(pair.data(), pair.data() + comma, vertex.x);
    auto second = std::from_chars(pair.data() + comma + 1, end, vertex.y);
    if (first.ec != std::errc() || first.ptr != pair.data() + comma || second.ec != std::errc() ||
        second.ptr != end || !std::isfinite(vertex.x) || !std::isfinite(vertex.y)) {
      return std::nullopt;
    }
    points.push_back(vertex);
  }
  return points;
}

// Reads the objects of one group. An object made from a template takes each attribute, shape and
// property it does not set itself from the template's object.
class ObjectReader {
 public:
  ObjectReader(TMXParseContext& context, const TMXLayerBase& group) : context_(context), group_(group) {
    const TMXMapInfo& map = context.getMap();
    mapHeight_ = static_cast<double>(map.getHeight()) * map.getTileHeight();
  }

  void read(const pugi::xml_node& object, TMXObjectInfo& info, Dictionary& dictionary) {
    const TMXDocument& document = context_.getDocument();
    template_ = nullptr;
    if (pugi::xml_attribute reference = object.attribute("template")) {
      template_ = &context_.loadTemplate(document, object, reference.value());
    }
    object_ = object;

    info.id = document.readInt(object, "id", 0);
    if (object.attribute("id")) setString(dictionary, "id", std::to_string(info.id));
    if (auto name = find("name")) {
      info.name = name->node.attribute("name").value();
      setString(dictionary, "name", info.name);
    }
    if (findType(info.type)) setString(dictionary, "type", info.type);
    info.x = readDouble("x");
    info.y = readDouble("y");
    info.width = readDouble("width");
    info.height = readDouble("height");
    info.rotation = readDouble("rotation");
    if (object.attribute("gid")) {
      info.gid = document.readUnsigned(object, "gid", 0);
    } else if (template_ && template_->object.attribute("gid")) {
      info.gid = template_->mapGID(template_->document->readUnsigned(template_->object, "gid", 0));
    }
    if (auto visible = find("visible")) info.visible = visible->document->readFlag(visible->node, "visible", true);
    readShape(info);
    info.properties = makeRef<Dictionary>();
    if (template_) template_->document->readProperties(template_->object, info.properties);
    document.readProperties(object, info.properties);

    bool hasWidth = find("width").has_value();
    bool hasHeight = find("height").has_value();
    const TMXTilesetInfo* tileset = nullptr;
    if (info.isTile()) {
      tileset = context_.getMap().getTilesetForGID(info.gid);
      if (!tileset) {
        document.fail(object, "object " + std::to_string(info.id) + ": tile GID " + std::to_string(tmxGID(info.gid)) +
                                  " belongs to no tileset");
      }
      Size tileSize = tileset->getTileSizeForGID(info.gid);
      if (!hasWidth) info.width = tileSize.width;
      if (!hasHeight) info.height = tileSize.height;
      hasWidth = hasHeight = true;
    }

    double left = info.x;
    double bottom = info.y + info.height;
    if (tileset) alignTileObject(tileset->getObjectAlignment(), info, left, bottom);
    Point offset = group_.getOffset();
    setString(dictionary, "x", formatNumber(left + offset.x));
    setString(dictionary, "y", formatNumber(mapHeight_ - (bottom + offset.y)));
    if (hasWidth) setString(dictionary, "width", formatNumber(info.width));
    if (hasHeight) setString(dictionary, "height", formatNumber(info.height));
    if (find("rotation")) setString(dictionary, "rotation", formatNumber(info.rotation));
    if (info.gid != 0) setString(dictionary, "gid", std::to_string(info.gid));
    if (find("visible")) setString(dictionary, "visible", info.visible ? "1" : "0");
    if (info.shape == TMXObjectInfo::Shape::kPolygon || info.shape == TMXObjectInfo::Shape::kPolyline) {
      std::string points;
      for (const auto& vertex : info.points) {
        if (!points.empty()) points += ' ';
        points += formatNumber(info.x + vertex.x + offset.x) + "," +
                  formatNumber(mapHeight_ - (info.y + vertex.y + offset.y));
      }
      setString(dictionary, info.shape == TMXObjectInfo::Shape::kPolygon ? "points" : "polylinePoints", points);
    }
    for (const auto& [key, value] : *info.properties) dictionary.setObject(value.get(), key);
  }

 private:
  struct Source {
    const TMXDocument* document;
    pugi::xml_node node;
  };

  std::optional<Source> find(const char* attribute) const {
    if (object_.attribute(attribute)) return Source{&context_.getDocument(), object_};
    if (template_ && template_->object.attribute(attribute)) return Source{template_->document.get(), template_->object};
    return std::nullopt;
  }

  // Tiled 1.9 renamed `type` to `class`; maps and templates of either age must read alike, and the
  // instance's own value wins over its template's whichever name either uses.
  bool findType(std::string& type) const {
    for (const pugi::xml_node& node : {object_, template_ ? template_->object : pugi::xml_node()}) {
      for (const char* name : {"type", "class"}) {
        if (pugi::xml_attribute attribute = node.attribute(name)) {
          type = attribute.value();
          return true;
        }
      }
    }
    return false;
  }

  double readDouble(const char* attribute) const {
    auto source = find(attribute);
    return source ? source->document->readDouble(source->node, attribute, 0) : 0;
  }

  void readShape(TMXObjectInfo& info) const {
    if (readShapeOf(context_.getDocument(), object_, info)) return;
    if (template_) readShapeOf(*template_->document, template_->object, info);
  }

  static bool readShapeOf(const TMXDocument& document, const pugi::xml_node& object, TMXObjectInfo& info) {
    using Shape = TMXObjectInfo::Shape;
    if (object.child("ellipse")) {
      info.shape = Shape::kEllipse;
    } else if (object.child("point")) {
      info.shape = Shape::kPoint;
    } else if (pugi::xml_node text = object.child("text")) {
      info.shape = Shape::kText;
      info.text = text.text().get();
    } else if (pugi::xml_node polygon = object.child("polygon")) {
      info.shape = Shape::kPolygon;
      info.points = readPoints(document, polygon);
    } else if (pugi::xml_node polyline = object.child("polyline")) {
      info.shape = Shape::kPolyline;
      info.points = readPoints(document, polyline);
    } else {
      return false;
    }
    return true;
  }

  static std::vector<TMXObjectInfo::Vertex> readPoints(const TMXDocument& document, const pugi::xml_node& node) {
    auto points = parsePoints(node.attribute("points").value());
    if (!points) {
      std::string text = std::string(node.attribute("points").value()).substr(0, 40);
      document.fail(node, std::string("<") + node.name() + "> points '" + text + "' are not x,y pairs");
    }
    return std::move(*points);
  }

  // Moves (left, bottom) from the tile object's anchor to its image's lower-left corner, in Tiled's
  // y-down coordinates.
  static void alignTileObject(std::string_view alignment, const TMXObjectInfo& info, double& left, double& bottom) {
    bottom = info.y;
    if (alignment == "top" || alignment == "center" || alignment == "bottom") left -= info.width / 2;
    if (alignment == "topright" || alignment == "right" || alignment == "bottomright") left -= info.width;
    if (alignment == "topleft" || alignment == "top" || alignment == "topright") bottom += info.height;
    if (alignment == "left" || alignment == "center" || alignment == "right") bottom += info.height / 2;
  }

  TMXParseContext& context_;
  const TMXLayerBase& group_;
  double mapHeight_ = 0;
  const TMXParseContext::Template* template_ = nullptr;
  pugi::xml_node object_;
};

}  // namespace

RefPtr<TMXObjectGroup> TMXObjectGroup::createFromElement(const pugi::xml_node& node, TMXParseContext& context,
                                                         const Group& group) {
  auto result = RefPtr<TMXObjectGroup>::adopt(new TMXObjectGroup());
  result->readCommon(context.getDocument(), node, group);
  ObjectReader reader(context, *result);
  for (pugi::xml_node object : node.children("object")) {
    TMXObjectInfo& info = result->infos_.emplace_back();
    auto dictionary = makeRef<Dictionary>();
    reader.read(object, info, *dictionary);
    result->objects_.push_back(std::move(dictionary));
  }
  return result;
}

}  // namespace rp
