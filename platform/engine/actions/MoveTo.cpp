/*
 * Blends a node's position from the captured start to a fixed end.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace rp {

MoveTo* MoveTo::create(float duration, Point position) { return autoreleased(new MoveTo(duration, position)); }

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

// The end is assigned directly because the blend could miss it by rounding.
void MoveTo::update(float t) { getTarget()->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t); }

}  // namespace rp
