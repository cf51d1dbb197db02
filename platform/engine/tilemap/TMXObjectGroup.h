#pragma once

#include <vector>

#include <pugixml.hpp>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/tilemap/TMXLayerBase.h"
#include "engine/tilemap/TMXObjectInfo.h"

namespace rp {

class TMXParseContext;

// An object layer. Each object is offered twice, in the same order: as Tiled has it
// (getObjectInfos) and as the game reads it (getObjects), a dictionary of Strings holding
//   - the object's TMX attributes that are present (after its template): "id", "name", "type" (from
//     `type` or `class`), "width", "height", "rotation", "gid" (raw, flags included), "visible";
//   - "x" and "y", always: the lower-left corner of the object in level coordinates, with the origin
//     at the map's bottom-left corner and y pointing up, the group offsets included. For rectangles,
//     ellipses and text that is (x, mapHeight - y - height); a tile object's Tiled origin is already
//     its bottom-left corner (unless its tileset's objectalignment says otherwise), so it is
//     (x, mapHeight - y); points, polygons and polylines have no height and give (x, mapHeight - y).
//     Rotation is not applied: it stays in "rotation";
//   - "points" for a polygon and "polylinePoints" for a polyline: the vertices as "x,y x,y ..." in
//     the same level coordinates, absolute rather than relative to the object;
//   - then every property of the object, a property overriding an attribute of the same name.
// An object without a type attribute has no "type" entry, so the game can tell it from an object
// whose type is empty. A tile object without a size takes the size of its tile.
class TMXObjectGroup final : public TMXLayerBase {
 public:
  // Reads the <objectgroup> element `node`; throws TMXError through `context`.
  static RefPtr<TMXObjectGroup> createFromElement(const pugi::xml_node& node, TMXParseContext& context,
                                                  const Group& group);

  const std::vector<TMXObjectInfo>& getObjectInfos() const { return infos_; }
  const std::vector<RefPtr<Dictionary>>& getObjects() const { return objects_; }

 private:
  TMXObjectGroup() = default;

  std::vector<TMXObjectInfo> infos_;
  std::vector<RefPtr<Dictionary>> objects_;
};

}  // namespace rp
