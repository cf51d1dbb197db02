/*
 * Scales a node relative to its scale at start, reusing ScaleTo's blending.
 */
#include "engine/actions/ScaleBy.h"

namespace rp {

ScaleBy* ScaleBy::create(float duration, float factor) { return autoreleased(new ScaleBy(duration, factor, factor)); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  return autoreleased(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // Needs the start captured just above: scale 2 with factor 3 ends at 6.
  setEnd(getStartX() * factorX_, getStartY() * factorY_);
}

}  // namespace rp
