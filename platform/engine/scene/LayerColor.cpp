/*
 * Builds a layer whose fill is just its node state: content size, colour and opacity.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"

namespace rp {

LayerColor* LayerColor::create(const Color4B& color) {
  return initialized(new LayerColor(color, Director::shared()->getVisibleSize()));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return initialized(new LayerColor(color, Size(width, height)));
}

LayerColor::LayerColor(const Color4B& color, Size size) {
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(size);
  setColor({color.r, color.g, color.b});
  // The colour's alpha becomes the node's opacity, so a later setOpacity replaces it.
  setOpacity(color.a);
}

}  // namespace rp
