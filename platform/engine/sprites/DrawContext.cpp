/*
 * Supplies a default visible rectangle that reaches from -1e30 to 1e30 on both axes.
 */
#include "engine/sprites/DrawContext.h"

namespace rp {

Rect DrawContext::getVisibleRect() const {
  constexpr float kFar = 1e30f;
  return {-kFar, -kFar, 2 * kFar, 2 * kFar};
}

}  // namespace rp
