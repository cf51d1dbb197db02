#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Color.h"

namespace rp {

// One corner of a sprite as the renderer draws it.
struct SpriteVertex {
  // In the sprite's own space: its content box, (0, 0) at the lower left.
  Point position;
  // Normalised by the texture's size in pixels; v = 0 is the top row of the image, because images
  // are stored top row first.
  float u = 0;
  float v = 0;
  // Premultiplied by the alpha when the texture is.
  Color4B color;
};

// The four corners of a sprite, in the order a triangle strip draws them.
struct SpriteQuad {
  SpriteVertex bottomLeft;
  SpriteVertex bottomRight;
  SpriteVertex topLeft;
  SpriteVertex topRight;
};

}  // namespace rp
