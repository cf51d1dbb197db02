#pragma once

#include "engine/scene/FiniteTimeAction.h"

namespace rp {

// An action that takes no time: its first step applies update(1) and finishes it, handing the
// whole step on to whatever follows.
class ActionInstant : public FiniteTimeAction {
 public:
  ActionInstant() : FiniteTimeAction(0) {}

  double advance(double dt) override;
};

}  // namespace rp
