#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace rp {

// A point stored in the value tree (profiles keep derived drawing offsets this way).
class PointValue final : public Ref {
 public:
  static PointValue* create(Point point) { return autoreleased(new PointValue(point)); }
  explicit PointValue(Point point) : point_(point) {}

  Point getPoint() const { return point_; }

 private:
  Point point_;
};

}  // namespace rp
