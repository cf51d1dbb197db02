/*
 * Turns a node to an angle by the shorter way.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace rp {

RotateTo* RotateTo::create(float duration, float degrees) { return autoreleased(new RotateTo(duration, degrees)); }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  // From 350 to 10, fmod gives -340, which becomes 20 below.
  turn_ = std::fmod(destination_ - start_, 360.0f);
  if (turn_ > 180) turn_ -= 360;
  if (turn_ < -180) turn_ += 360;
}

// Ends on 10 in that case, not on 370.
void RotateTo::update(float t) { getTarget()->setRotation(t >= 1 ? destination_ : start_ + turn_ * t); }

}  // namespace rp
