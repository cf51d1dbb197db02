/*
 * Turns an object layer element into two parallel lists: values in Tiled's coordinates, and
 * dictionaries of strings in level coordinates with y pointing up. One reader serves the whole
 * group and starts afresh for each object: it indexes the attributes, loads the template if one is
 * named, fills the info struct, then derives the dictionary from that struct. Lookups try the
 * object first and its template second, and a malformed value is reported through the document it
 * was found in.
 */
#include "engine/tilemap/TMXObjectGroup.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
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
// the map arrives as "16" and not "16.000000"; written into `buffer`, which it points into.
std::string_view formatNumber(double value, std::array<char, 32>& buffer) {
  // A whole number of up to five digits, as most coordinates are, has no shorter form than its
  // digits, which the integer conversion writes far faster.
  if (value > -100000 && value < 100000) {
    // The range test keeps this cast defined, and NaN fails it. 16.0 becomes 16, compares equal
    // and gives "16"; 16.5 becomes 16, differs and falls through; -0.0 compares equal to 0 and is
    // written as "0".
    const auto whole = static_cast<int>(value);
    if (whole == value) {
      auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole);
      return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
    }
  }
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value + 0.0);
  if (error != std::errc()) return "0";
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

// The keys of an object's entries, made once rather than from a literal for every entry.
struct EntryKeys {
  std::string id = "id";
  std::string name = "name";
  std::string type = "type";
  std::string x = "x";
  std::string y = "y";
  std::string width = "width";
  std::string height = "height";
  std::string rotation = "rotation";
  std::string gid = "gid";
  std::string visible = "visible";
  std::string points = "points";
  std::string polylinePoints = "polylinePoints";
};

const EntryKeys& entryKeys() {
  static const EntryKeys keys;
  return keys;
}


bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Tiled's "x,y x,y ..." vertex lists.
std::optional<std::vector<TMXObjectInfo::Vertex>> parsePoints(std::string_view text) {
  // Blank text gives an empty list, not a failure. "0,0 16,-8" gives two vertices, while "3, 4"
  // fails: the blank splits it into "3," and "4", and the first has no number after its comma.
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
    // Both numbers must use up their text: in "1,2,3" the second stops at the next comma, so the
    // list is refused. from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (first.ec != std::errc() || first.ptr != pair.data() + comma || second.ec != std::errc() ||
        second.ptr != end || !std::isfinite(vertex.x) || !std::isfinite(vertex.y)) {
      return std::nullopt;
    }
    points.push_back(vertex);
  }
  return points;
}

// The attributes of one <object> element that the reader looks at, found in one pass over the
// element instead of one search by name each.
class ObjectAttributes {
 public:
  enum Slot { kId, kName, kType, kClass, kX, kY, kWidth, kHeight, kRotation, kGid, kVisible, kTemplate, kSlots };

  ObjectAttributes() = default;
  explicit ObjectAttributes(const pugi::xml_node& object) {
    for (pugi::xml_attribute attribute = object.first_attribute(); attribute; attribute = attribute.next_attribute()) {
      const Slot slot = slotOf(attribute.name());
      // A repeated attribute counts once, the first, as a search by name finds it.
      if (slot != kSlots && !slots_[slot]) slots_[slot] = attribute.internal_object();
    }
  }

  // Null when the element does not have it.
  pugi::xml_attribute operator[](Slot slot) const { return pugi::xml_attribute(slots_[slot]); }
  // True for an attribute that is present but empty, so an empty name on the object still hides
  // its template's name.
  bool has(Slot slot) const { return slots_[slot] != nullptr; }

 private:
  static Slot slotOf(const char* name) {
    auto is = [name](const char* candidate) { return std::strcmp(name, candidate) == 0; };
    switch (name[0]) {
      case 'i': return is("id") ? kId : kSlots;
      case 'n': return is("name") ? kName : kSlots;
      case 't': return is("type") ? kType : is("template") ? kTemplate : kSlots;
      case 'c': return is("class") ? kClass : kSlots;
      case 'x': return name[1] == '\0' ? kX : kSlots;
      case 'y': return name[1] == '\0' ? kY : kSlots;
      case 'w': return is("width") ? kWidth : kSlots;
      case 'h': return is("height") ? kHeight : kSlots;
      case 'r': return is("rotation") ? kRotation : kSlots;
      case 'g': return is("gid") ? kGid : kSlots;
      case 'v': return is("visible") ? kVisible : kSlots;
      default: return kSlots;
    }
  }

  // Plain pointers rather than pugixml's handles, which cost a call into the library each to make.
  std::array<pugi::xml_attribute_struct*, kSlots> slots_{};
};

// Reads the objects of one group. An object made from a template takes each attribute, shape and
// property it does not set itself from the template's object.
class ObjectReader {
 public:
  // Multiplied as double, since the product of two ints could overflow. The map's size must be
  // known by now: a later change would not reach mapHeight_.
  ObjectReader(TMXParseContext& context, const TMXLayerBase& group)
      : context_(context), group_(group), strings_(context.getStrings()) {
    const TMXMapInfo& map = context.getMap();
    mapHeight_ = static_cast<double>(map.getHeight()) * map.getTileHeight();
  }

  // Fills `info` first and `dictionary` from it afterwards. has(), find(), findType() and
  // readShape() work on the members set up here, so these must be replaced before the first
  // lookup, or values of the previous object would leak in.
  void read(const pugi::xml_node& object, TMXObjectInfo& info, Dictionary& dictionary) {
    using Slot = ObjectAttributes::Slot;
    const TMXDocument& document = context_.getDocument();
    object_ = object;
    own_ = ObjectAttributes(object);
    template_ = nullptr;
    if (pugi::xml_attribute reference = own_[Slot::kTemplate]) {
      template_ = &context_.loadTemplate(document, object, reference.value());
    }
    inherited_ = template_ ? ObjectAttributes(template_->object) : ObjectAttributes();

    // Taken from the object alone: an id inherited from a template would be the same for all its
    // instances.
    info.id = document.readInt(object, own_[Slot::kId], 0);
    const bool hasName = has(Slot::kName);
    if (hasName) info.name = find(Slot::kName).attribute.value();
    const bool hasType = findType(info.type);
    info.x = readDouble(Slot::kX);
    info.y = readDouble(Slot::kY);
    info.width = readDouble(Slot::kWidth);
    info.height = readDouble(Slot::kHeight);
    info.rotation = readDouble(Slot::kRotation);
    // Not read through find(), because the numbering differs: the object's own GID is already in
    // the map's, while a template's must pass through mapGID(). An own gid of 0 still hides the
    // template's.
    if (pugi::xml_attribute gid = own_[Slot::kGid]) {
      info.gid = document.readUnsigned(object, gid, 0);
    } else if (template_ && inherited_.has(Slot::kGid)) {
      info.gid = template_->mapGID(template_->document->readUnsigned(template_->object, inherited_[Slot::kGid], 0));
    }
    const bool hasVisible = has(Slot::kVisible);
    if (const Found visible = find(Slot::kVisible)) {
      info.visible = visible.document->readFlag(visible.node, visible.attribute, true);
    }
    readShape(info);
    info.properties = makeRef<Dictionary>();
    // Both reads fill the same dictionary; the object's own properties come second so that they
    // win over the template's.
    if (template_) template_->document->readProperties(template_->object, strings_, info.properties);
    document.readProperties(object, strings_, info.properties);

    bool hasWidth = has(Slot::kWidth);
    bool hasHeight = has(Slot::kHeight);
    const TMXTilesetInfo* tileset = nullptr;
    if (info.isTile()) {
      tileset = context_.getMap().getTilesetForGID(info.gid);
      if (!tileset) {
        document.fail(object, "object " + std::to_string(info.id) + ": tile GID " + std::to_string(tmxGID(info.gid)) +
                                  " belongs to no tileset");
      }
      Size tileSize = tileset->getTileSizeForGID(info.gid);
      // A size given by the object or its template stands, even when it is 0; the tile supplies
      // what is missing. With a width of 64 alone on a 32 x 48 tile, the object becomes 64 x 48.
      // The alignment below needs this final size.
      if (!hasWidth) info.width = tileSize.width;
      if (!hasHeight) info.height = tileSize.height;
      hasWidth = hasHeight = true;
    }

    const bool hasId = own_.has(Slot::kId);
    const bool hasRotation = has(Slot::kRotation);
    const bool hasPoints =
        info.shape == TMXObjectInfo::Shape::kPolygon || info.shape == TMXObjectInfo::Shape::kPolyline;
    // "x" and "y" always, each other entry when it is there, every property at most.
    std::size_t entries = 2 + info.properties->count();
    for (bool present : {hasId, hasName, hasType, hasWidth, hasHeight, hasRotation, info.gid != 0, hasVisible, hasPoints}) {
      entries += present ? 1 : 0;
    }
    dictionary.reserve(entries);
    const EntryKeys& keys = entryKeys();
    auto set = [&](const std::string& key, std::string_view text) { dictionary.setObject(strings_.get(text), key); };
    auto setNumber = [&](const std::string& key, double value) {
      std::array<char, 32> buffer{};
      set(key, formatNumber(value, buffer));
    };
    auto setWhole = [&](const std::string& key, auto value) {
      std::array<char, 16> digits{};
      auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
      set(key, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    };
    if (hasId) setWhole(keys.id, info.id);
    if (hasName) set(keys.name, info.name);
    if (hasType) set(keys.type, info.type);
    // The lower-left corner, still with y pointing down. On a map 320 pixels high with no offset,
    // y = 32 and height 16 give a bottom of 48 here and 320 - 48 = 272 in the dictionary.
    double left = info.x;
    double bottom = info.y + info.height;
    if (tileset) alignTileObject(tileset->getObjectAlignment(), info, left, bottom);
    Point offset = group_.getOffset();
    setNumber(keys.x, left + offset.x);
    // The group offset also has y pointing down, so it is added before the flip; added afterwards,
    // it would move the object the wrong way.
    setNumber(keys.y, mapHeight_ - (bottom + offset.y));
    if (hasWidth) setNumber(keys.width, info.width);
    if (hasHeight) setNumber(keys.height, info.height);
    if (hasRotation) setNumber(keys.rotation, info.rotation);
    if (info.gid != 0) setWhole(keys.gid, info.gid);
    if (hasVisible) set(keys.visible, info.visible ? "1" : "0");
    // With the object at (10, 20), a vertex of (5, -4), a map 100 pixels high and no offset, the
    // pair is "15,84". An empty vertex list still gives an entry, with empty text.
    if (hasPoints) {
      std::string points;
      std::array<char, 32> buffer{};
      for (const auto& vertex : info.points) {
        if (!points.empty()) points += ' ';
        points += formatNumber(info.x + vertex.x + offset.x, buffer);
        points += ',';
        points += formatNumber(mapHeight_ - (info.y + vertex.y + offset.y), buffer);
      }
      set(info.shape == TMXObjectInfo::Shape::kPolygon ? keys.points : keys.polylinePoints, points);
    }
    // Comes last so that a property replaces the entry of the same name: one called "x" hides the
    // computed coordinate.
    for (const auto& [key, value] : *info.properties) dictionary.setObject(value.get(), key);
  }

 private:
  // An attribute with the file and the element it was found in: the object's own or its template's.
  struct Found {
    const TMXDocument* document = nullptr;
    pugi::xml_node node;
    pugi::xml_attribute attribute;

    explicit operator bool() const { return document != nullptr; }
  };

  bool has(ObjectAttributes::Slot slot) const { return own_.has(slot) || inherited_.has(slot); }

  // Returns the source along with the attribute, so that a malformed inherited number is reported
  // in the template's file. The result tests false when neither element has the attribute.
  Found find(ObjectAttributes::Slot slot) const {
    if (own_.has(slot)) return {&context_.getDocument(), object_, own_[slot]};
    if (template_ && inherited_.has(slot)) return {template_->document.get(), template_->object, inherited_[slot]};
    return {};
  }

  // Tiled 1.9 renamed `type` to `class`; maps and templates of either age must read alike, and the
  // instance's own value wins over its template's whichever name either uses.
  bool findType(std::string& type) const {
    using Slot = ObjectAttributes::Slot;
    // Both names are tried on the object before either on its template: a class of "door" on the
    // object beats a type of "chest" on the template. Within one element `type` beats `class`. An
    // empty value also ends the search, giving true and an empty type.
    for (const ObjectAttributes* attributes : {&own_, &inherited_}) {
      for (Slot slot : {Slot::kType, Slot::kClass}) {
        if (pugi::xml_attribute attribute = (*attributes)[slot]) {
          type = attribute.value();
          return true;
        }
      }
    }
    return false;
  }

  double readDouble(ObjectAttributes::Slot slot) const {
    const Found found = find(slot);
    return found ? found.document->readDouble(found.node, found.attribute, 0) : 0;
  }

  // A shape is taken whole from one place, with its points or text: an ellipse on the object hides
  // a polygon of the template. When neither has a shape element, the struct's default, a
  // rectangle, stays.
  void readShape(TMXObjectInfo& info) const {
    if (readShapeOf(context_.getDocument(), object_, info)) return;
    if (template_) readShapeOf(*template_->document, template_->object, info);
  }

  // Tiled writes one shape element at most; of several, the first of the kind earliest in
  // kShapes counts.
  static bool readShapeOf(const TMXDocument& document, const pugi::xml_node& object, TMXObjectInfo& info) {
    using Shape = TMXObjectInfo::Shape;
    static constexpr std::array<std::pair<std::string_view, Shape>, 5> kShapes = {{{"ellipse", Shape::kEllipse},
                                                                                   {"point", Shape::kPoint},
                                                                                   {"text", Shape::kText},
                                                                                   {"polygon", Shape::kPolygon},
                                                                                   {"polyline", Shape::kPolyline}}};
    // The best position found so far, starting one past the end for "none". The inner loop looks
    // only below it, so a second element of the same kind cannot replace the first. A polyline
    // followed by an ellipse takes it from 5 to 4 to 0, where the search stops.
    std::size_t rank = kShapes.size();
    pugi::xml_node element;
    for (pugi::xml_node child = object.first_child(); child && rank != 0; child = child.next_sibling()) {
      const std::string_view name = child.name();
      for (std::size_t i = 0; i < rank; ++i) {
        if (kShapes[i].first == name) {
          rank = i;
          element = child;
          break;
        }
      }
    }
    if (rank == kShapes.size()) return false;
    info.shape = kShapes[rank].second;
    if (info.shape == Shape::kText) info.text = element.text().get();
    if (info.shape == Shape::kPolygon || info.shape == Shape::kPolyline) info.points = readPoints(document, element);
    return true;
  }

  static std::vector<TMXObjectInfo::Vertex> readPoints(const TMXDocument& document, const pugi::xml_node& node) {
    // A missing attribute reads as empty text and so gives no vertices rather than a failure.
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
    // Discards the caller's bottom, because a tile object's y is its anchor and not its top edge.
    // An alignment that no test below matches leaves the anchor as the lower-left corner. With
    // "center", a 32 x 32 object at (100, 80) gets left 84 and bottom 96.
    bottom = info.y;
    if (alignment == "top" || alignment == "center" || alignment == "bottom") left -= info.width / 2;
    if (alignment == "topright" || alignment == "right" || alignment == "bottomright") left -= info.width;
    if (alignment == "topleft" || alignment == "top" || alignment == "topright") bottom += info.height;
    if (alignment == "left" || alignment == "center" || alignment == "right") bottom += info.height / 2;
  }

  TMXParseContext& context_;
  const TMXLayerBase& group_;
  StringPool& strings_;
  double mapHeight_ = 0;
  // Null while the current object has no template; the context owns what it points to.
  const TMXParseContext::Template* template_ = nullptr;
  pugi::xml_node object_;
  // Both sets hold raw pointers into parsed documents, so they are usable only while those
  // documents live.
  ObjectAttributes own_;
  ObjectAttributes inherited_;
};

}  // namespace

RefPtr<TMXObjectGroup> TMXObjectGroup::createFromElement(const pugi::xml_node& node, TMXParseContext& context,
                                                         const Group& group) {
  auto result = RefPtr<TMXObjectGroup>::adopt(new TMXObjectGroup());
  // Must precede the objects, whose positions add this group's offset.
  result->readCommon(context.getDocument(), node, group, context.getStrings());
  ObjectReader reader(context, *result);
  const auto objects = node.children("object");
  const auto count = static_cast<std::size_t>(std::distance(objects.begin(), objects.end()));
  result->infos_.reserve(count);
  result->objects_.reserve(count);
  for (pugi::xml_node object : objects) {
    // One struct and one dictionary are added per object, so an index means the same object in
    // both lists. If read() throws, the half-filled group is released with `result`.
    TMXObjectInfo& info = result->infos_.emplace_back();
    auto dictionary = makeRef<Dictionary>();
    reader.read(object, info, *dictionary);
    result->objects_.push_back(std::move(dictionary));
  }
  return result;
}

}  // namespace rp
