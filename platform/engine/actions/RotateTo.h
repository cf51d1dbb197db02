#pragma once

#include "engine/actions/ActionInterval.h"

namespace rp {

// Turns the target to `degrees` the short way round (at most half a turn, either direction) and
// ends with the rotation set to exactly `degrees`, so that callers can compare it afterwards.
class RotateTo final : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  RotateTo(float duration, float degrees) : ActionInterval(duration), destination_(degrees) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

  float getDestinationAngle() const { return destination_; }

 private:
  float destination_;
  float start_ = 0;
  float turn_ = 0;
};

}  // namespace rp
