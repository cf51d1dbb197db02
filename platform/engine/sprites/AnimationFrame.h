#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/SpriteFrame.h"

namespace rp {

// One frame of an Animation: the picture and how long it shows, in the animation's delay units.
class AnimationFrame final : public Ref {
 public:
  // Negative delay units count as 0.
  static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits);
  AnimationFrame(SpriteFrame* spriteFrame, float delayUnits);

  SpriteFrame* getSpriteFrame() const { return spriteFrame_.get(); }
  float getDelayUnits() const { return delayUnits_; }

 private:
  RefPtr<SpriteFrame> spriteFrame_;
  float delayUnits_;
};

}  // namespace rp
