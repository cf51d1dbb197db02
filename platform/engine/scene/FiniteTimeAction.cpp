/*
 * Clears the finished flag on each start, letting an action rerun.
 */
#include "engine/scene/FiniteTimeAction.h"

namespace rp {

void FiniteTimeAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

}  // namespace rp
