#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace rp {

// Changes the target's opacity from its value when the action starts to `opacity`.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, std::uint8_t opacity);
  FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  std::uint8_t end_;
  std::uint8_t start_ = 255;
};

}  // namespace rp
