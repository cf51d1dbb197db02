/*
 * Turns the action's progress into a pass number and a position within that pass, then shows each
 * frame whose start has been reached. The constructor fixes the start table, startWithTarget()
 * rewinds the cursor, and update() only moves it forward.
 */
#include "engine/sprites/Animate.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Value.h"
#include "engine/scene/Scheduler.h"
#include "engine/sprites/Sprite.h"

namespace rp {

Animate* Animate::create(Animation* animation) { return animation ? autoreleased(new Animate(animation)) : nullptr; }

Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration() * static_cast<float>(animation->getLoops())),
      animation_(animation),
      loops_(animation->getLoops()) {
  const double total = animation->getTotalDelayUnits();
  double units = 0;
  if (const Array* frames = animation->getFrames()) {
    for (const RefPtr<Ref>& element : *frames) {
      auto* frame = as<AnimationFrame>(element.get());
      if (!frame) continue;
      frames_.emplace_back(frame);
      // Delay units 1, 2, 1 give starts 0, 0.25 and 0.75. With a total of 0 every frame starts at
      // 0.
      starts_.push_back(total > 0 ? units / total : 0);
      units += frame->getDelayUnits();
    }
  }
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  // Captured before any frame is shown, so that stop() can put it back.
  originalFrame_ = sprite_ && animation_->getRestoreOriginalFrame() ? sprite_->displayFrame() : nullptr;
  nextFrame_ = 0;
  currentPass_ = 0;
}

void Animate::stop() {
  if (sprite_ && originalFrame_) sprite_->setDisplayFrame(originalFrame_.get());
  sprite_ = nullptr;
  originalFrame_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  // Zero loops must leave here, as the unsigned loops_ - 1 below would wrap around.
  if (!sprite_ || frames_.empty() || loops_ == 0) return;
  unsigned pass = loops_ - 1;
  // At the end, position 1 in the last pass lets every frame still due be shown, finishing on the
  // last.
  double position = 1;
  const double duration = getDuration();
  if (t < 1 && duration > 0) {
    // With the scheduler's tolerance, so that steps of 1/60 s whose float sum falls a hair short of
    // a frame's start still show it on the step that reaches it.
    const double passLength = duration / loops_;
    // Duration 2 with 2 loops at t = 0.75 gives 1.5 passes: pass 1, position 0.5.
    const double passes = (t * duration + Scheduler::kTimeTolerance) / passLength;
    pass = std::min(loops_ - 1, static_cast<unsigned>(passes));
    position = passes - pass;
  }
  // Entering a later pass restarts at its first frame; frames not yet shown from earlier passes
  // are skipped.
  if (pass > currentPass_) {
    currentPass_ = pass;
    nextFrame_ = 0;
  }
  while (sprite_ && nextFrame_ < frames_.size() && starts_[nextFrame_] <= position) showFrame(nextFrame_++);
}

void Animate::showFrame(std::size_t index) {
  std::size_t shown = index;
  // The redraw can end because more than one other index exists.
  if (random_ && frames_.size() > 2) {
    do {
      shown = static_cast<std::size_t>(lrand48()) % frames_.size();
    } while (shown == lastRandomIndex_);
    lastRandomIndex_ = shown;
  }
  sprite_->setDisplayFrame(frames_[shown]->getSpriteFrame());
}

}  // namespace rp
