#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"

namespace rp {

// One map object exactly as Tiled has it, after its template (if any) has been applied: Tiled's
// top-left origin with y pointing down, no layer offsets, the GID with its flip flags. The game
// reads objects through the dictionaries of TMXObjectGroup instead; this is for tools and drawing.
struct TMXObjectInfo {
  enum class Shape { kRectangle, kEllipse, kPoint, kPolygon, kPolyline, kText };

  struct Vertex {
    double x = 0;
    double y = 0;
  };

  int id = 0;
  std::string name;
  // From `type`, or from `class` as Tiled writes it since 1.9.
  std::string type;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  // Degrees clockwise around (x, y).
  double rotation = 0;
  // Raw, flags included; 0 unless this is a tile object.
  std::uint32_t gid = 0;
  bool visible = true;
  Shape shape = Shape::kRectangle;
  // Polygon and polyline vertices relative to (x, y).
  std::vector<Vertex> points;
  std::string text;
  // Never null.
  RefPtr<Dictionary> properties;

  bool isTile() const { return gid != 0; }
};

}  // namespace rp
