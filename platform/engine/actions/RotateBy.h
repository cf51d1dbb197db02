#pragma once

#include "engine/actions/ActionInterval.h"

namespace rp {

// Turns the target by `degrees` (clockwise positive) from its rotation when the action starts.
class RotateBy final : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  RotateBy(float duration, float degrees) : ActionInterval(duration), angle_(degrees) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float angle_;
  float start_ = 0;
};

}  // namespace rp
