/*
 * Advances a group of actions side by side, giving each the same dt. Each is stopped in the step
 * in which it finishes, and the group is done once none is still running.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace rp {

namespace {

float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0;
  for (const FiniteTimeAction* action : actions) {
    if (action) longest = std::max(longest, action->getDuration());
  }
  return longest;
}

}  // namespace

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return autoreleased(new Spawn(actions)); }

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(longestDuration(actions)) {
  for (FiniteTimeAction* action : actions) {
    if (action) actions_.emplace_back(action);
  }
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  for (const RefPtr<FiniteTimeAction>& action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
  for (const RefPtr<FiniteTimeAction>& action : actions_) {
    // Finished actions were already stopped in advance.
    if (!action->isDone()) action->stop();
  }
  ActionInterval::stop();
}

// What is left over is that of the action that finished last: the smallest leftover among those
// finishing in this step.
double Spawn::advance(double dt) {
  addElapsed(dt);
  bool allDone = true;
  // An empty spawn hands the whole step back.
  double left = dt;
  for (const RefPtr<FiniteTimeAction>& action : actions_) {
    // Relies on isDone staying true after stop; otherwise a finished action would be advanced
    // again.
    if (action->isDone()) continue;
    const double actionLeft = action->advance(dt);
    // A callback stopped the spawn, so the remaining actions must not advance.
    if (!getTarget()) return 0;
    if (action->isDone()) {
      action->stop();
      // Leftovers of 0.4 and 0.2 give 0.2.
      left = std::min(left, actionLeft);
    } else {
      allDone = false;
    }
  }
  if (!allDone) return 0;
  markDone();
  return left;
}

}  // namespace rp
