#pragma once

#include "engine/actions/ActionInterval.h"

namespace rp {

// Waits for its duration and changes nothing.
class DelayTime final : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace rp
