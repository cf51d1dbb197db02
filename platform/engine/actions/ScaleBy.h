#pragma once

#include "engine/actions/ScaleTo.h"

namespace rp {

// Multiplies the target's x and y scale by the factors, from its scale when the action starts.
class ScaleBy final : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  ScaleBy(float duration, float factorX, float factorY)
      : ScaleTo(duration, factorX, factorY), factorX_(factorX), factorY_(factorY) {}

  void startWithTarget(Node* target) override;

 private:
  float factorX_;
  float factorY_;
};

}  // namespace rp
