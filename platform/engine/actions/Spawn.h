#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace rp {

// Runs its actions at the same time, all starting with the spawn; it lasts as long as the longest
// and finishes with it. Each action stops when it finishes.
class Spawn final : public ActionInterval {
 public:
  // Null entries are skipped; an empty spawn finishes on its first step.
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
};

}  // namespace rp
