/*
 * Restarts the inner action within a step for as long as it keeps finishing.
 */
#include "engine/actions/RepeatForever.h"

namespace rp {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  return action ? autoreleased(new RepeatForever(action)) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  double left = inner_->advance(dt);
  // The target is gone if a callback stopped this action.
  while (getTarget() && inner_->isDone()) {
    inner_->startWithTarget(getTarget());
    // A body that uses no time would otherwise loop here forever.
    if (inner_->getDuration() <= 0) return;
    left = inner_->advance(left);
  }
}

}  // namespace rp
