#pragma once

#include "engine/actions/ActionInterval.h"

namespace rp {

// Scales the target to (x, y), ending exactly there. It sets the scale through the node's virtual
// setScale(x, y), so nodes that fit their scale (such as auto-scaling sprites) fit every step.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float getStartX() const { return startX_; }
  float getStartY() const { return startY_; }
  void setEnd(float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
  }

 private:
  float endX_;
  float endY_;
  float startX_ = 1;
  float startY_ = 1;
};

}  // namespace rp
