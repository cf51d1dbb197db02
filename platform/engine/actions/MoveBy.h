#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace rp {

// Moves the target by `delta` from wherever it is when the action starts.
class MoveBy final : public ActionInterval {
 public:
  static MoveBy* create(float duration, Point delta);
  MoveBy(float duration, Point delta) : ActionInterval(duration), delta_(delta) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Point delta_;
  Point start_;
};

}  // namespace rp
