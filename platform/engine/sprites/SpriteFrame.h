#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Texture2D.h"

namespace rp {

// One picture inside a texture, usually a frame of a sprite sheet.
//
// Coordinates: the rect's origin is the frame's top-left corner in the texture, x right and y down
// as images are stored. getRect() is in points, getRectInPixels() in texture pixels (points times the
// texture's content scale).
//
// Rotated frames: a sheet packer may store a frame turned 90° clockwise to pack tighter. The rect
// always keeps the frame's size as shown (unrotated width and height); the pixels it covers in the
// texture are getTextureRectInPixels(), the same origin with width and height swapped. The renderer
// samples such a frame turned back 90° counter-clockwise.
//
// Trimmed frames: the packer cut away transparent borders. getOriginalSize() is the size before
// trimming and getOffset() how far the centre of the kept rect lies from the centre of the original,
// x right and y up; the renderer shifts the picture by it so trimmed frames of an animation line up.
class SpriteFrame final : public Ref {
 public:
  // `rect`, `offset` and `originalSize` in points; the texture is retained.
  static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Point offset, Size originalSize);
  // A frame that is neither rotated nor trimmed.
  static SpriteFrame* create(Texture2D* texture, const Rect& rect);
  SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, Point offset, Size originalSize);

  Texture2D* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  const Rect& getRectInPixels() const { return rectInPixels_; }
  Rect getTextureRectInPixels() const;
  bool isRotated() const { return rotated_; }
  Point getOffset() const { return offset_; }
  Point getOffsetInPixels() const { return offsetInPixels_; }
  Size getOriginalSize() const { return originalSize_; }
  Size getOriginalSizeInPixels() const { return originalSizeInPixels_; }

 private:
  RefPtr<Texture2D> texture_;
  Rect rect_;
  Rect rectInPixels_;
  bool rotated_ = false;
  Point offset_;
  Point offsetInPixels_;
  Size originalSize_;
  Size originalSizeInPixels_;
};

}  // namespace rp
