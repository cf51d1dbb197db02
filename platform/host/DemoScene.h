#pragma once

#include "engine/scene/Scene.h"

namespace rp {

// A small scene built entirely in code, so the host can show the renderer at work without any game
// data: a sky, a pulsing sun, drifting clouds, a textured hill drawn through DrawContext with a
// repeating texture whose size is no power of two, crates on the hill and a bouncing, spinning ball.
// Made for the 480 × 320 design screen (kDesignSize), which the caller sets before creating it.
class DemoScene {
 public:
  static constexpr Size kDesignSize{480, 320};

  // An autoreleased scene.
  static Scene* create();
};

}  // namespace rp
