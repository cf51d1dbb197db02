#pragma once

#include "engine/scene/Action.h"

namespace rp {

// An action with a duration. Time is kept in double and handed on exactly: when an action
// finishes, what is left of the frame's time goes to whatever follows it, so sequences and
// repeats neither lose nor gain time however many parts they run. An action counts as finished
// when its elapsed time is within Scheduler::kTimeTolerance of its duration.
class FiniteTimeAction : public Action {
 public:
  explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}

  void startWithTarget(Node* target) override;
  // Moves the action on by `dt` and returns the time left over once it has finished: its elapsed
  // time minus its duration, which is a hair below zero when it finished within the tolerance.
  // While it still runs it returns 0.
  virtual double advance(double dt) = 0;

  void step(float dt) final { advance(dt); }
  bool isDone() const override { return done_; }
  float getDuration() const { return duration_; }
  // Negative durations count as 0.
  void setDuration(float duration) { duration_ = duration < 0 ? 0 : duration; }

 protected:
  void markDone() { done_ = true; }

 private:
  float duration_;
  bool done_ = false;
};

}  // namespace rp
