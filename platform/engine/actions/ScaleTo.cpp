/*
 * Blends both scale axes from the values captured at start to fixed ends, which a subclass may
 * reset once the start is known.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace rp {

ScaleTo* ScaleTo::create(float duration, float scale) { return autoreleased(new ScaleTo(duration, scale, scale)); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (t >= 1) {
    getTarget()->setScale(endX_, endY_);
  } else {
    // From 1 to 3, t 0.25 gives 1.5.
    getTarget()->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
  }
}

}  // namespace rp
