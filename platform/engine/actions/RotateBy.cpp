/*
 * Turns a node from its captured rotation by the full angle, so 360 is a whole turn and is not
 * shortened.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace rp {

RotateBy* RotateBy::create(float duration, float degrees) { return autoreleased(new RotateBy(duration, degrees)); }

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) { getTarget()->setRotation(start_ + angle_ * t); }

}  // namespace rp
