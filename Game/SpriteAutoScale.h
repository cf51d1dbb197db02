#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/sprites/Sprite.h"

// A sprite that stretches itself to a target size, the design screen for backgrounds, and then by
// the resolution scale. The uniform scale, also the one that actions set, is fitted so; a scale
// given per axis is taken as it is, so that one such sprite's scale copied to another gives it the
// same size.
class SpriteAutoScale : public rp::Sprite {
 public:
  // The image of `fileName` fitted to the design screen as it is at the call; null when the image
  // cannot be loaded.
  static SpriteAutoScale* create(const std::string& fileName);
  SpriteAutoScale(float width, float height);

  // `scale` along each axis, first multiplied by what fits the content to the target size along that
  // axis (an axis with a target of 0 is left alone), then by the resolution scale.
  void setScale(float scale) override;
  // The node's own per-axis scale, not fitted: a fitted scale read from a sprite stays what it is.
  using rp::Sprite::setScale;

  rp::Size getTargetSize() const { return targetSize; }

 private:
  rp::Size targetSize;
};
