#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/sprites/Sprite.h"

// A sprite that stretches itself to a target size, the design screen for backgrounds, and then by
// the resolution scale. Every scale set on it, also the uniform one that actions set, is fitted so.
class SpriteAutoScale : public rp::Sprite {
 public:
  // The image of `fileName` fitted to the design screen as it is at the call; null when the image
  // cannot be loaded.
  static SpriteAutoScale* create(const std::string& fileName);
  SpriteAutoScale(float width, float height);

  void setScale(float scale) override;
  // Each factor is first multiplied by what fits the content to the target size along its axis
  // (an axis with a target of 0 is left alone), then by the resolution scale.
  void setScale(float scaleX, float scaleY) override;

  rp::Size getTargetSize() const { return targetSize; }

 private:
  rp::Size targetSize;
};
