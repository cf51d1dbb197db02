/*
 * Passes a step's time along a list of actions, each getting what its predecessor left. current_
 * and currentStarted_ mark the one running, which is the only one stop has to end.
 */
#include "engine/actions/Sequence.h"

namespace rp {

namespace {

float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  for (const FiniteTimeAction* action : actions) {
    if (action) total += action->getDuration();
  }
  return total;
}

}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return autoreleased(new Sequence(actions));
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(totalDuration(actions)) {
  for (FiniteTimeAction* action : actions) {
    if (action) actions_.emplace_back(action);
  }
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = !actions_.empty();
  if (currentStarted_) actions_.front()->startWithTarget(target);
}

void Sequence::stop() {
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

double Sequence::advance(double dt) {
  // Kept for getElapsed only; the end depends on the actions finishing, not on the summed
  // duration.
  addElapsed(dt);
  double left = dt;
  while (current_ < actions_.size()) {
    FiniteTimeAction* action = actions_[current_].get();
    // False for each action after the first, so it captures its start state only once its
    // predecessor is done.
    if (!currentStarted_) {
      action->startWithTarget(getTarget());
      currentStarted_ = true;
    }
    // A 0.5 s delay given 0.7 s leaves 0.2 s for the next action.
    left = action->advance(left);
    // A callback stopped the sequence.
    if (!getTarget()) return 0;
    if (!action->isDone()) return 0;
    action->stop();
    ++current_;
    currentStarted_ = false;
  }
  markDone();
  return left;
}

}  // namespace rp
