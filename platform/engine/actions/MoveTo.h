#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace rp {

// Moves the target in a straight line to `position`, ending exactly there.
class MoveTo final : public ActionInterval {
 public:
  static MoveTo* create(float duration, Point position);
  MoveTo(float duration, Point position) : ActionInterval(duration), end_(position) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Point end_;
  Point start_;
};

}  // namespace rp
