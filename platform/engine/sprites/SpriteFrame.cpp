/*
 * Stores one picture's place in a texture in points and derives the pixel values once, at
 * construction, from the texture's content scale.
 */
#include "engine/sprites/SpriteFrame.h"

namespace rp {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Point offset, Size originalSize) {
  return autoreleased(new SpriteFrame(texture, rect, rotated, offset, originalSize));
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
  return create(texture, rect, false, {}, rect.size);
}

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, Point offset, Size originalSize)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {
  // Without a texture the scale is 1, so pixel and point values are equal.
  float scale = texture ? texture->getContentScale() : 1;
  rectInPixels_ = Rect(rect.origin * scale, Size(rect.size.width * scale, rect.size.height * scale));
  offsetInPixels_ = offset * scale;
  originalSizeInPixels_ = Size(originalSize.width * scale, originalSize.height * scale);
}

// A rotated frame shown 40 by 20 pixels covers 20 across and 40 down.
Rect SpriteFrame::getTextureRectInPixels() const {
  if (!rotated_) return rectInPixels_;
  return Rect(rectInPixels_.origin, Size(rectInPixels_.size.height, rectInPixels_.size.width));
}

}  // namespace rp
