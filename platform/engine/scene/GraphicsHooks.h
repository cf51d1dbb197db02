#pragma once

#include <functional>

namespace rp {

// What the game needs of the graphics library without knowing it: the engine stays free of GL, so
// whoever owns the GL context (the desktop host, the Android library) installs these. Without a
// hook the call does nothing and the query gives 0.
class GraphicsHooks {
 public:
  // The surface was re-created: drawing primitives, the GL state cache, the default shader
  // programs and every texture are rebuilt for the new context.
  static void setRebuildResources(std::function<void()> hook);
  // The GL state the drawing assumes between frames (blending, no depth test...).
  static void setResetDefaultState(std::function<void()> hook);
  // The GL maximum texture size of the current context.
  static void setMaxTextureSize(std::function<int()> hook);
  // Draws the director's running scene into the current surface.
  static void setDrawFrame(std::function<void()> hook);

  static void rebuildResources();
  static void resetDefaultState();
  static int maxTextureSize();
  static void drawFrame();
  // Removes every hook.
  static void clear();
};

}  // namespace rp
