/*
 * Sets each position from the captured start, so rounding does not build up and position changes
 * made meanwhile are overwritten.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace rp {

MoveBy* MoveBy::create(float duration, Point delta) { return autoreleased(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveBy::update(float t) { getTarget()->setPosition(start_ + delta_ * t); }

}  // namespace rp
