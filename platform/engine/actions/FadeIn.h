#pragma once

#include "engine/actions/FadeTo.h"

namespace rp {

// Fades to full opacity from the opacity the target has when the action starts (not from 0), so a
// fade-in of a half-visible node does not flash it out first.
class FadeIn final : public FadeTo {
 public:
  static FadeIn* create(float duration);
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace rp
