#pragma once

#include "engine/scene/FiniteTimeAction.h"

namespace rp {

// An action that runs over its duration: each step adds the frame's time to its elapsed time and
// applies update(elapsed / duration), capped at 1; the step that reaches the duration (within the
// scheduler's tolerance) applies update(1) and finishes it. A zero duration finishes on the first
// step. Subclasses implement startWithTarget (to capture their start state) and update(t).
class ActionInterval : public FiniteTimeAction {
 public:
  explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

  void startWithTarget(Node* target) override;
  double advance(double dt) override;

  float getElapsed() const { return static_cast<float>(elapsed_); }

 protected:
  // For composites that advance their parts themselves.
  void addElapsed(double dt) { elapsed_ += dt; }

 private:
  double elapsed_ = 0;
};

}  // namespace rp
