#pragma once

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/AnimationFrame.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"

namespace rp {

// A sequence of pictures with their timing, shown on a sprite by the Animate action. Each frame
// lasts its delay units times the delay per unit; frames added here last one unit.
class Animation final : public Ref {
 public:
  static Animation* create();
  static Animation* create(float delayPerUnit);
  // Null entries are skipped.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
  explicit Animation(float delayPerUnit = 0);

  // A null frame is not added.
  void addSpriteFrame(SpriteFrame* frame);
  // Adds the whole image of `fileName`, through the texture cache, as the next frame. When the
  // image cannot be loaded, adds nothing and returns false without a log line: callers probe
  // numbered images until the first one that is missing.
  bool addSpriteFrameWithFileName(const std::string& fileName);
  // `rect` of `texture` as the next frame; a null texture adds nothing.
  void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

  // The frame list: AnimationFrame elements (anything else in it is not shown). Null only after
  // setFrames(nullptr).
  Array* getFrames() const { return frames_.get(); }
  void setFrames(Array* frames) { frames_ = frames; }

  float getDelayPerUnit() const { return delayPerUnit_; }
  void setDelayPerUnit(float delayPerUnit) { delayPerUnit_ = delayPerUnit; }
  // The sum of the frames' delay units.
  float getTotalDelayUnits() const;
  // One pass, in seconds: total delay units × delay per unit.
  float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

  // Whether the sprite goes back to the frame it showed before, when the animation stops.
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  // Passes per run of an Animate; 0 makes an action of no duration that shows nothing.
  unsigned getLoops() const { return loops_; }
  void setLoops(unsigned loops) { loops_ = loops; }

 private:
  RefPtr<Array> frames_;
  float delayPerUnit_;
  bool restoreOriginalFrame_ = false;
  unsigned loops_ = 1;
};

}  // namespace rp
