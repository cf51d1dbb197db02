/*
 * Blends a node's opacity from the value captured at start.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace rp {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

void FadeTo::update(float t) {
  // The difference is a signed int, so fading down works: 255 to 0 at t 0.5 gives 127.5, rounded
  // to 128.
  const float opacity = t >= 1 ? end_ : start_ + (end_ - start_) * t;
  getTarget()->setOpacity(static_cast<std::uint8_t>(std::lround(opacity)));
}

}  // namespace rp
