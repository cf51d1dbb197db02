/*
 * Fills and measures the frame list of an Animation: each way of adding a picture ends in
 * addSpriteFrame, which wraps it in an AnimationFrame of one delay unit, after a texture or image
 * file has been made into a SpriteFrame.
 */
#include "engine/sprites/Animation.h"

#include "engine/base/Value.h"
#include "engine/sprites/TextureCache.h"

namespace rp {

Animation* Animation::create() { return autoreleased(new Animation()); }

Animation* Animation::create(float delayPerUnit) { return autoreleased(new Animation(delayPerUnit)); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
  Animation* animation = create(delayPerUnit);
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  return animation;
}

Animation::Animation(float delayPerUnit) : frames_(makeRef<Array>()), delayPerUnit_(delayPerUnit) {}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  // setFrames(nullptr) leaves no list, so a new one is started here.
  if (!frames_) frames_ = makeRef<Array>();
  frames_->addObject(makeRef<AnimationFrame>(frame, 1.0f).get());
}

bool Animation::addSpriteFrameWithFileName(const std::string& fileName) {
  // Takes the load error and is dropped, as a missing image is an expected answer here.
  std::string unused;
  Texture2D* texture = TextureCache::shared().addImage(fileName, &unused);
  if (!texture) return false;
  addSpriteFrameWithTexture(texture, Rect(Point(), texture->getContentSize()));
  return true;
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
  if (!texture) return;
  addSpriteFrame(makeRef<SpriteFrame>(texture, rect, false, Point(), rect.size).get());
}

float Animation::getTotalDelayUnits() const {
  float total = 0;
  if (!frames_) return total;
  for (const RefPtr<Ref>& element : *frames_) {
    // Elements of another type add nothing. Three frames of 1 unit total 3, so at 0.2 per unit
    // getDuration() gives 0.6 seconds.
    if (const auto* frame = as<AnimationFrame>(element.get())) total += frame->getDelayUnits();
  }
  return total;
}

}  // namespace rp
