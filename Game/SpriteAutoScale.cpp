#include "Game/SpriteAutoScale.h"

#include "Game/GameEngine.h"

SpriteAutoScale* SpriteAutoScale::create(const std::string& fileName) {
  const rp::Size target = GameEngine::getTargetScreenSize();
  // Autoreleased at once: a sprite whose image does not load goes with the frame's pool.
  auto* sprite = rp::autoreleased(new SpriteAutoScale(target.width, target.height));
  if (!sprite->initWithFile(fileName)) return nullptr;
  sprite->setScale(1);
  return sprite;
}

SpriteAutoScale::SpriteAutoScale(float width, float height) : targetSize(width, height) {}

void SpriteAutoScale::setScale(float scale) {
  float scaleX = scale;
  float scaleY = scale;
  const rp::Size content = getContentSize();
  // An empty picture has nothing to fit, and dividing by its size would give an infinite scale.
  if (targetSize.width > 0 && content.width > 0 && content.width != targetSize.width) {
    scaleX *= targetSize.width / content.width;
  }
  if (targetSize.height > 0 && content.height > 0 && content.height != targetSize.height) {
    scaleY *= targetSize.height / content.height;
  }
  const rp::Size resolution = GameEngine::getResolutionScale();
  rp::Sprite::setScale(scaleX * resolution.width, scaleY * resolution.height);
}
