#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/BlendFunc.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteQuad.h"
#include "engine/sprites/Texture2D.h"

namespace rp {

// A node that shows a rectangle of a texture: a whole image, or one frame of a sprite sheet.
//
// Texture rect: in points, with the conventions of SpriteFrame (origin at the frame's top-left
// corner in the texture, y down; a rotated rect keeps its size as shown). The content size is the
// untrimmed size, and a trimmed rect is drawn shifted by its frame's offset, so the frames of one
// animation line up whatever the packer cut away. The anchor point is the centre.
//
// Blending follows the texture: premultiplied alpha for a premultiplied texture (everything the
// texture cache loads), straight alpha otherwise. setTexture and a frame with another texture set
// it again; setBlendFunc afterwards overrides it.
class Sprite : public Node {
 public:
  // Without a texture: draws nothing until it gets one.
  static Sprite* create();
  // The whole image, through the texture cache; null (with the cache's log line) when it cannot be
  // loaded.
  static Sprite* create(const std::string& fileName);
  static Sprite* create(const std::string& fileName, const Rect& rect);
  // The whole texture; a null texture gives a sprite without one.
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
  // Null for a null frame.
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // Null when the sprite-frame cache has no frame of that name.
  static Sprite* createWithSpriteFrameName(const std::string& name);

  Sprite();
  // Stops the actions while the sprite is still whole: an animation that restores the original
  // frame does so when it stops.
  ~Sprite() override;

  bool init() override;
  virtual bool initWithTexture(Texture2D* texture);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  // False when the image cannot be loaded.
  virtual bool initWithFile(const std::string& fileName);
  virtual bool initWithFile(const std::string& fileName, const Rect& rect);
  // False for a null frame.
  virtual bool initWithSpriteFrame(SpriteFrame* frame);
  // False when the cache has no frame of that name.
  virtual bool initWithSpriteFrameName(const std::string& name);

  virtual void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return texture_.get(); }

  // A rect set by hand has no trim offset: an untrimmed size larger than the rect centres it.
  void setTextureRect(const Rect& rect);
  virtual void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rectRotated_; }
  // Where the drawn rect's lower-left corner lies in the content box: the trim offset with the
  // flips applied, plus half the trimmed margin.
  Point getOffsetPosition() const { return offsetPosition_; }

  // Shows `frame`: its texture, rect, rotation, trim and offset. A null frame changes nothing.
  virtual void setDisplayFrame(SpriteFrame* frame);
  // An autoreleased frame of what the sprite shows now.
  SpriteFrame* displayFrame() const;
  bool isFrameDisplayed(const SpriteFrame* frame) const;

  // Mirrors the picture about the content box's vertical (x) or horizontal (y) centre line; a
  // trimmed picture's offset is mirrored with it.
  void setFlipX(bool flipX);
  void setFlipY(bool flipY);
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
  const BlendFunc& getBlendFunc() const { return blendFunc_; }

  // What the renderer draws. Positions and texture coordinates are recomputed only after something
  // they depend on changed; the colours every time, since they follow the ancestors' opacity and
  // colour when those cascade.
  const SpriteQuad& getQuad() const;

 private:
  void applyTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
  void updateOffsetPosition();
  void updateQuadGeometry() const;

  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rectRotated_ = false;
  // The frame's trim offset as the sheet gives it, before the flips.
  Point unflippedOffset_;
  Point offsetPosition_;
  bool flipX_ = false;
  bool flipY_ = false;
  BlendFunc blendFunc_ = BlendFunc::kAlphaNonPremultiplied;
  mutable SpriteQuad quad_;
  mutable bool quadDirty_ = true;
};

}  // namespace rp
