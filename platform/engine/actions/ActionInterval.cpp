/*
 * Turns elapsed time into progress from 0 to 1 for update.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/scene/Scheduler.h"

namespace rp {

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

double ActionInterval::advance(double dt) {
  elapsed_ += dt;
  const double duration = getDuration();
  // With a non-negative dt a zero duration finishes here, so the division below is not reached.
  const bool finished = elapsed_ + Scheduler::kTimeTolerance >= duration;
  update(finished ? 1.0f : static_cast<float>(std::clamp(elapsed_ / duration, 0.0, 1.0)));
  if (!finished) return 0;
  markDone();
  // Slightly negative when only the tolerance ended the run.
  return elapsed_ - duration;
}

}  // namespace rp
