#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace rp {

// Runs its actions one after another. The step in which one finishes hands what is left of the
// frame's time to the next, so Sequence(DelayTime 0.5, CallFunc) stepped at 1/60 s calls on the
// 30th step, and instant actions after a finished one run in the same step. The first action
// starts with the sequence; each later one when its predecessor finishes. The duration is the sum
// of the actions' durations when the sequence is made.
class Sequence final : public ActionInterval {
 public:
  // Null entries are skipped; an empty sequence finishes on its first step.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

}  // namespace rp
