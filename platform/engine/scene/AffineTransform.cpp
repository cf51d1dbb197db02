/*
 * Maps rectangles, chains transforms and inverts them, with results built in the field order a, b,
 * c, d, tx, ty.
 */
#include "engine/scene/AffineTransform.h"

#include <algorithm>

namespace rp {

Rect AffineTransform::apply(const Rect& rect) const {
  // Under rotation a different corner can become the extreme one, so four are mapped. With x' = -y
  // and y' = x, {0, 0, 4, 2} becomes {-2, 0, 2, 4}.
  const Point corners[] = {apply(Point(rect.getMinX(), rect.getMinY())), apply(Point(rect.getMaxX(), rect.getMinY())),
                           apply(Point(rect.getMinX(), rect.getMaxY())), apply(Point(rect.getMaxX(), rect.getMaxY()))};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Point& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: translation by 10 then scaling by 2 gives tx 20; the reverse gives 10.
AffineTransform AffineTransform::concat(const AffineTransform& then) const {
  return {then.a * a + then.c * b,        then.b * a + then.d * b,        then.a * c + then.c * d,
          then.b * c + then.d * d,        then.a * tx + then.c * ty + then.tx, then.b * tx + then.d * ty + then.ty};
}

AffineTransform AffineTransform::invert() const {
  const float determinant = a * d - b * c;
  if (determinant == 0) return identity();
  const float inverse = 1 / determinant;
  return {d * inverse, -b * inverse, -c * inverse, a * inverse, (c * ty - d * tx) * inverse, (b * tx - a * ty) * inverse};
}

}  // namespace rp
