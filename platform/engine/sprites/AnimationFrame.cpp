/*
 * Pairs a picture with its delay units, raising a negative delay to 0 so that it cannot shorten
 * the total.
 */
#include "engine/sprites/AnimationFrame.h"

namespace rp {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
  return autoreleased(new AnimationFrame(spriteFrame, delayUnits));
}

AnimationFrame::AnimationFrame(SpriteFrame* spriteFrame, float delayUnits)
    : spriteFrame_(spriteFrame), delayUnits_(delayUnits < 0 ? 0 : delayUnits) {}

}  // namespace rp
