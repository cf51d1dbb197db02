#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationFrame.h"
#include "engine/sprites/SpriteFrame.h"

namespace rp {

class Sprite;

// Shows the frames of an Animation on its target sprite, each when its share of the duration has
// elapsed. The duration starts as the animation's duration times its loops; setDuration stretches
// every frame alike. The frames and their timing are taken from the animation when the action is
// made. A target that is not a Sprite shows nothing.
//
// Random mode: the timing stays, but at every frame change of an animation with more than two
// frames the frame shown is drawn uniformly (lrand48), again and again until it differs from the
// one shown at the previous change (frame 0 counts as that before the first change). What was
// drawn last outlives restarts, so a repeat-forever never shows one frame twice in a row either.
// Animations of one or two frames play in order.
class Animate final : public ActionInterval {
 public:
  // Null for a null animation.
  static Animate* create(Animation* animation);
  explicit Animate(Animation* animation);

  void startWithTarget(Node* target) override;
  // Shows the original frame again when the animation asks for that.
  void stop() override;
  void update(float t) override;

  Animation* getAnimation() const { return animation_.get(); }
  void setRandomMode(bool random) { random_ = random; }
  bool isRandomMode() const { return random_; }

 private:
  void showFrame(std::size_t index);

  RefPtr<Animation> animation_;
  std::vector<RefPtr<AnimationFrame>> frames_;
  // Where each frame starts, as a share of one pass.
  std::vector<double> starts_;
  unsigned loops_;
  Sprite* sprite_ = nullptr;
  RefPtr<SpriteFrame> originalFrame_;
  std::size_t nextFrame_ = 0;
  unsigned currentPass_ = 0;
  bool random_ = false;
  std::size_t lastRandomIndex_ = 0;
};

}  // namespace rp
