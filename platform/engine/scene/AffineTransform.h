#pragma once

#include "engine/base/Geometry.h"

namespace rp {

// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
  float a = 1;
  float b = 0;
  float c = 0;
  float d = 1;
  float tx = 0;
  float ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The smallest axis-aligned rectangle that holds the mapped corners of `rect`.
  Rect apply(const Rect& rect) const;
  // This map followed by `then`: result.apply(p) == then.apply(apply(p)).
  AffineTransform concat(const AffineTransform& then) const;
  // A singular map (a node scaled to 0) has no inverse; the identity stands in for it so that
  // callers get finite numbers.
  AffineTransform invert() const;

  constexpr bool operator==(const AffineTransform&) const = default;
};

}  // namespace rp
