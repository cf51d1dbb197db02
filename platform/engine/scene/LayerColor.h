#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Layer.h"

namespace rp {

// A layer filled with one colour at the node's opacity. Unlike a plain layer it pivots about its
// centre (anchor (0.5, 0.5)), so a scaled colour layer stays centred where its content was; its
// position still places its lower-left corner.
class LayerColor : public Layer {
 public:
  // The visible size.
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  LayerColor(const Color4B& color, Size size);
};

}  // namespace rp
