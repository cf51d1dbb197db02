/*
 * Shows a rectangle of a texture by turning it into a quad of positions, texture coordinates and
 * colours. Init calls and frame changes pass through applyTextureRect, which stores the rect, sets
 * the content size and recomputes the drawing offset. Those steps only mark the quad dirty;
 * getQuad rebuilds the geometry when it is next asked for. Flips keep the rect and the stored trim
 * offset as they are and take effect in the derived offset and in the texture coordinates.
 */
#include "engine/sprites/Sprite.h"

#include <utility>

#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace rp {
namespace {

// The end of a create(): the sprite autoreleased when its set-up worked, else gone.
Sprite* keepIf(Sprite* sprite, bool initialised) {
  if (initialised) return autoreleased(sprite);
  sprite->release();
  return nullptr;
}

// Adding 127 before the division rounds to the nearest value: channel 200 at alpha 128 gives 25727
// / 255 = 100, and 255 at alpha 255 stays 255. The product is computed as int, so it cannot
// overflow.
std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

}  // namespace

Sprite* Sprite::create() { return initialized(new Sprite()); }

Sprite* Sprite::create(const std::string& fileName) {
  auto* sprite = new Sprite();
  return keepIf(sprite, sprite->initWithFile(fileName));
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
  auto* sprite = new Sprite();
  return keepIf(sprite, sprite->initWithFile(fileName, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  auto* sprite = new Sprite();
  return keepIf(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  auto* sprite = new Sprite();
  return keepIf(sprite, sprite->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto* sprite = new Sprite();
  return keepIf(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  auto* sprite = new Sprite();
  return keepIf(sprite, sprite->initWithSpriteFrameName(name));
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::~Sprite() { stopAllActions(); }

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture2D* texture) {
  return initWithTexture(texture, Rect(Point(), texture ? texture->getContentSize() : Size()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

// The other init overloads end here when they succeed, so a reused sprite starts without flips or
// trim offset whichever one was called.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  flipX_ = false;
  flipY_ = false;
  unflippedOffset_ = Point();
  setTexture(texture);
  applyTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
  Texture2D* texture = TextureCache::shared().addImage(fileName);
  return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rect) {
  Texture2D* texture = TextureCache::shared().addImage(fileName);
  return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return false;
  // This first pass clears the flips, which setDisplayFrame leaves alone; setDisplayFrame then
  // replaces the plain rect with the frame's rotation, trim and offset.
  initWithTexture(frame->getTexture(), frame->getRect());
  setDisplayFrame(frame);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  return initWithSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(name));
}

// The rect and content size stay as they were, so a texture with another layout needs a new rect
// as well. The quad is dirty because its texture coordinates are fractions of the texture's pixel
// size.
void Sprite::setTexture(Texture2D* texture) {
  texture_ = texture;
  blendFunc_ = texture && texture->hasPremultipliedAlpha() ? BlendFunc::kAlphaPremultiplied
                                                           : BlendFunc::kAlphaNonPremultiplied;
  quadDirty_ = true;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
  // The offset is cleared here and not in applyTextureRect, because setDisplayFrame sets its own
  // offset just before calling that.
  unflippedOffset_ = Point();
  applyTextureRect(rect, rotated, untrimmedSize);
}

void Sprite::applyTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
  rect_ = rect;
  rectRotated_ = rotated;
  // The content size has to be set before the offset is updated, since the margin is computed from
  // it.
  setContentSize(untrimmedSize);
  updateOffsetPosition();
}

// A rect 60 wide in content 100 wide has a margin of 40. With a trim offset of 5 it starts at 5 +
// 20 = 25; flipped, it starts at -5 + 20 = 15, the gap that was on its right before.
void Sprite::updateOffsetPosition() {
  const Point offset(flipX_ ? -unflippedOffset_.x : unflippedOffset_.x,
                     flipY_ ? -unflippedOffset_.y : unflippedOffset_.y);
  const Size content = getContentSize();
  offsetPosition_ = Point(offset.x + (content.width - rect_.size.width) / 2,
                          offset.y + (content.height - rect_.size.height) / 2);
  quadDirty_ = true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  if (!frame) return;
  // Frames of one sheet share a texture, and skipping setTexture for them keeps a blend function
  // that was set by hand while an animation runs.
  if (frame->getTexture() != texture_.get()) setTexture(frame->getTexture());
  unflippedOffset_ = frame->getOffset();
  applyTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// The offset goes out unflipped, so giving this frame back to setDisplayFrame restores the same
// picture and does not mirror the offset twice.
SpriteFrame* Sprite::displayFrame() const {
  return SpriteFrame::create(texture_.get(), rect_, rectRotated_, unflippedOffset_, getContentSize());
}

// Compares what is shown and not the frame object, so two frames with equal values both match. The
// original size takes no part.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
  return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
         frame->isRotated() == rectRotated_ && frame->getOffset() == unflippedOffset_;
}

void Sprite::setFlipX(bool flipX) {
  if (flipX_ == flipX) return;
  flipX_ = flipX;
  // Besides mirroring the offset, this marks the quad dirty, which the swapped texture coordinates
  // depend on.
  updateOffsetPosition();
}

void Sprite::setFlipY(bool flipY) {
  if (flipY_ == flipY) return;
  flipY_ = flipY;
  updateOffsetPosition();
}

const SpriteQuad& Sprite::getQuad() const {
  if (quadDirty_) {
    updateQuadGeometry();
    quadDirty_ = false;
  }
  const Color3B colour = getDisplayedColor();
  const std::uint8_t alpha = getDisplayedOpacity();
  Color4B vertexColour{colour.r, colour.g, colour.b, alpha};
  if (texture_ && texture_->hasPremultipliedAlpha()) {
    // Premultiplied texels already carry their own alpha, so the tint has to be scaled by the
    // node's opacity too, or a fading sprite would keep its full brightness.
    vertexColour = {premultiplied(colour.r, alpha), premultiplied(colour.g, alpha), premultiplied(colour.b, alpha),
                    alpha};
  }
  for (SpriteVertex* vertex : {&quad_.bottomLeft, &quad_.bottomRight, &quad_.topLeft, &quad_.topRight}) {
    vertex->color = vertexColour;
  }
  return quad_;
}

void Sprite::updateQuadGeometry() const {
  const float x1 = offsetPosition_.x;
  const float y1 = offsetPosition_.y;
  const float x2 = x1 + rect_.size.width;
  const float y2 = y1 + rect_.size.height;
  quad_.bottomLeft.position = {x1, y1};
  quad_.bottomRight.position = {x2, y1};
  quad_.topLeft.position = {x1, y2};
  quad_.topRight.position = {x2, y2};

  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  // Without a texture, or with an empty one, the coordinates stay zero and nothing is divided by
  // zero.
  if (texture_ && texture_->getPixelsWide() > 0 && texture_->getPixelsHigh() > 0) {
    const float scale = texture_->getContentScale();
    const float wide = static_cast<float>(texture_->getPixelsWide());
    const float high = static_cast<float>(texture_->getPixelsHigh());
    const float x = rect_.origin.x * scale;
    const float y = rect_.origin.y * scale;
    // A rotated rect covers its height across the texture and its width down it.
    const float across = (rectRotated_ ? rect_.size.height : rect_.size.width) * scale;
    const float down = (rectRotated_ ? rect_.size.width : rect_.size.height) * scale;
    // At content scale 2 in a texture 80 pixels wide, a rect at x 10 and 20 wide covers pixels 20
    // to 60, so left is 0.25 and right 0.75.
    left = x / wide;
    right = (x + across) / wide;
    top = y / high;
    bottom = (y + down) / high;
  }

  auto setUV = [](SpriteVertex& vertex, float u, float v) {
    vertex.u = u;
    vertex.v = v;
  };
  if (rectRotated_) {
    // Stored turned 90° clockwise: the picture's left edge runs along the texture's top, so its
    // horizontal axis is the texture's vertical one and a horizontal flip swaps top and bottom.
    if (flipX_) std::swap(top, bottom);
    if (flipY_) std::swap(left, right);
    setUV(quad_.bottomLeft, left, top);
    setUV(quad_.bottomRight, left, bottom);
    setUV(quad_.topLeft, right, top);
    setUV(quad_.topRight, right, bottom);
  } else {
    // Flipping swaps coordinates and leaves the corners in place. Unflipped, the bottom corners
    // take the larger v, since v grows down the image while node space grows up.
    if (flipX_) std::swap(left, right);
    if (flipY_) std::swap(top, bottom);
    setUV(quad_.bottomLeft, left, bottom);
    setUV(quad_.bottomRight, right, bottom);
    setUV(quad_.topLeft, left, top);
    setUV(quad_.topRight, right, top);
  }
}

}  // namespace rp
