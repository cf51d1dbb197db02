#pragma once

#include "engine/actions/FadeTo.h"

namespace rp {

// Fades to transparent from the opacity the target has when the action starts (not from 255), so a
// fade-out after a fade to partial opacity continues from there instead of flashing.
class FadeOut final : public FadeTo {
 public:
  static FadeOut* create(float duration);
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace rp
