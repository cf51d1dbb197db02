#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

namespace rp {

// A picture cut in nine by its cap insets and stretched to any size: the corners keep their size,
// the edges stretch along their length and the centre both ways. The slices are nine child Sprites
// of one texture, so the renderer draws nothing of its own here. Opacity and colour cascade to them.
//
// Cap insets: the centre slice as a rect in the frame, in points, origin at the frame's top-left
// corner and y down like a texture rect; it is clipped to the frame. An empty rect means the middle
// third. A trimmed frame is cut as the pixels it keeps; its transparent margin is not restored.
//
// Size: the content size is the preferred size, the frame's own size until set. When the preferred
// size is smaller than the corners together, the centre and edges shrink to nothing and the corners
// reach beyond the content box.
class Scale9Sprite : public Node {
 public:
  enum class Slice : std::size_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Centre,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
  };
  static constexpr std::size_t kSliceCount = 9;

  // The whole image through the texture cache; null when it cannot be loaded.
  static Scale9Sprite* create(const std::string& fileName, const Rect& capInsets = Rect());
  // Null for a null frame.
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
  // Null when the sprite-frame cache has no frame of that name.
  static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
  Scale9Sprite();

  bool initWithFile(const std::string& fileName, const Rect& capInsets);
  bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
  bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);

  void setPreferredSize(Size size);
  Size getPreferredSize() const { return preferredSize_; }
  // The same as setPreferredSize, so resizing through a Node pointer lays the slices out too.
  void setContentSize(Size size) override { setPreferredSize(size); }
  void setCapInsets(const Rect& capInsets);
  // After clipping, and the middle third for an empty rect.
  const Rect& getCapInsets() const { return capInsets_; }
  // The frame's size, which the slices are cut from.
  Size getOriginalSize() const;
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  Sprite* getSlice(Slice slice) const { return slices_[static_cast<std::size_t>(slice)].get(); }

 private:
  void cutSlices();
  void layoutSlices();

  RefPtr<SpriteFrame> frame_;
  Rect capInsets_;
  Size preferredSize_;
  std::array<RefPtr<Sprite>, kSliceCount> slices_;
};

}  // namespace rp
