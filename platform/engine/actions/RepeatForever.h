#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/FiniteTimeAction.h"

namespace rp {

// Runs an action again and again, never done. Each restart gets the time the previous run left
// over, so the beat does not drift however many runs there are; a step long enough for several
// runs runs them all. A body of zero duration runs once per step.
class RepeatForever final : public Action {
 public:
  // Null when `action` is null.
  static RepeatForever* create(FiniteTimeAction* action);
  explicit RepeatForever(FiniteTimeAction* action) : inner_(action) {}

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }

  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<FiniteTimeAction> inner_;
};

}  // namespace rp
