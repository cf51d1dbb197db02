/*
 * Builds a nine-slice picture from nine child Sprites that share one texture. Each init path ends
 * in initWithSpriteFrame, which creates or re-textures the slices, resets the preferred size to
 * the frame's and then sets the cap insets. From there cutSlices picks the texture rect of each
 * piece and layoutSlices scales and places the pieces, in that order, because the scale is worked
 * out from the size a piece was cut to. Both derive their edges from cutsFor, so cutting and
 * layout agree.
 */
#include "engine/sprites/Scale9Sprite.h"

#include <algorithm>

#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace rp {
namespace {

// Ends a create call: a sprite that initialised is handed over autoreleased, so a caller that
// wants to keep it must retain it; otherwise the reference from new is dropped and the caller gets
// null.
Scale9Sprite* keepIf(Scale9Sprite* sprite, bool initialised) {
  if (initialised) return autoreleased(sprite);
  sprite->release();
  return nullptr;
}

// The column edges across the frame and the row edges down it, from the cap insets.
struct Cuts {
  std::array<float, 4> x;
  std::array<float, 4> y;
};

// Insets at x 10 and 10 wide in a frame 30 wide give the column edges 0, 10, 20, 30; piece i spans
// edge i to edge i + 1.
Cuts cutsFor(const Rect& insets, Size size) {
  return {{0, insets.getMinX(), insets.getMaxX(), size.width}, {0, insets.getMinY(), insets.getMaxY(), size.height}};
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& fileName, const Rect& capInsets) {
  auto* sprite = new Scale9Sprite();
  return keepIf(sprite, sprite->initWithFile(fileName, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  auto* sprite = new Scale9Sprite();
  return keepIf(sprite, sprite->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  auto* sprite = new Scale9Sprite();
  return keepIf(sprite, sprite->initWithSpriteFrameName(name, capInsets));
}

Scale9Sprite::Scale9Sprite() {
  setAnchorPoint({0.5f, 0.5f});
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
}

bool Scale9Sprite::initWithFile(const std::string& fileName, const Rect& capInsets) {
  Texture2D* texture = TextureCache::shared().addImage(fileName);
  if (!texture) return false;
  return initWithSpriteFrame(SpriteFrame::create(texture, Rect(Point(), texture->getContentSize())), capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  if (!frame) return false;
  frame_ = frame;
  // On a second init the existing slices are kept and only change texture, so no child is added
  // twice; their rects stay stale until setCapInsets below cuts them again.
  for (RefPtr<Sprite>& slice : slices_) {
    if (slice) {
      slice->setTexture(frame->getTexture());
      continue;
    }
    slice = Sprite::createWithTexture(frame->getTexture());
    // Anchoring at the lower-left corner lets layoutSlices place a slice by that corner and scale
    // it rightwards and upwards from there.
    slice->setAnchorPoint(Point());
    addChild(slice.get());
  }
  preferredSize_ = frame->getRect().size;
  setCapInsets(capInsets);
  return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  return initWithSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(name), capInsets);
}

Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getRect().size : Size(); }

void Scale9Sprite::setPreferredSize(Size size) {
  preferredSize_ = size;
  layoutSlices();
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
  const Size size = getOriginalSize();
  if (capInsets == Rect()) {
    capInsets_ = Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
  } else {
    const float x = std::clamp(capInsets.origin.x, 0.0f, size.width);
    // The origin is clamped first so that the room left for the size cannot be negative, which
    // std::clamp needs. In a frame 30 wide, an inset at x 20 and 25 wide becomes 10 wide.
    const float y = std::clamp(capInsets.origin.y, 0.0f, size.height);
    capInsets_ = Rect(x, y, std::clamp(capInsets.size.width, 0.0f, size.width - x),
                      std::clamp(capInsets.size.height, 0.0f, size.height - y));
  }
  cutSlices();
  layoutSlices();
}

void Scale9Sprite::cutSlices() {
  if (!frame_) return;
  const Rect& frameRect = frame_->getRect();
  const bool rotated = frame_->isRotated();
  const Cuts cuts = cutsFor(capInsets_, frameRect.size);
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      const float x = cuts.x[column];
      const float y = cuts.y[row];
      const Size piece(cuts.x[column + 1] - x, cuts.y[row + 1] - y);
      // A rotated frame lies turned 90° clockwise in the texture: the piece's top edge runs down
      // the texture's right-hand side, at the frame's height less the piece's bottom.
      const Point origin = rotated ? Point(frameRect.size.height - y - piece.height, x) : Point(x, y);
      // The piece keeps its upright size even when rotated. In a rotated frame 20 high, a piece at
      // y 5 and 10 high starts 20 - 5 - 10 = 5 across the texture.
      slices_[row * 3 + column]->setTextureRect(Rect(frameRect.origin + origin, piece), rotated, piece);
    }
  }
}

void Scale9Sprite::layoutSlices() {
  // The call is qualified because this class's own setContentSize leads back here and would
  // recurse without end.
  Node::setContentSize(preferredSize_);
  if (!frame_) return;
  const Size original = getOriginalSize();
  const Cuts cuts = cutsFor(capInsets_, original);
  const float left = cuts.x[1];
  const float right = original.width - cuts.x[2];
  const float top = cuts.y[1];
  const float bottom = original.height - cuts.y[2];
  // With caps of 10 and 10, a preferred width of 100 gives 10, 80, 10; a width of 15 gives 10, 0,
  // 10, so the right column ends at 20.
  const std::array<float, 3> widths{left, std::max(0.0f, preferredSize_.width - left - right), right};
  const std::array<float, 3> heights{top, std::max(0.0f, preferredSize_.height - top - bottom), bottom};
  const std::array<float, 3> xs{0, widths[0], widths[0] + widths[1]};
  // Rows run top to bottom; node space runs up.
  const std::array<float, 3> ys{heights[2] + heights[1], heights[2], 0};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      Sprite* slice = slices_[row * 3 + column].get();
      const Size natural = slice->getContentSize();
      // A piece cut to nothing keeps scale 1, which avoids a division by zero.
      slice->setScale(natural.width > 0 ? widths[column] / natural.width : 1,
                      natural.height > 0 ? heights[row] / natural.height : 1);
      slice->setPosition(xs[column], ys[row]);
    }
  }
}

}  // namespace rp
