#pragma once

#include "render/PixelSize.h"

namespace rp {

// A GLES2 context the renderer draws with: a window's, or an offscreen one for headless runs.
class GLContext {
 public:
  GLContext() = default;
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;
  virtual ~GLContext();

  // Makes the context current on the calling thread; false when the platform refused.
  virtual bool makeCurrent() = 0;
  // Shows what was drawn into the default framebuffer; nothing to do without a surface.
  virtual void swapBuffers() = 0;
  // The default framebuffer's size in pixels; zero when the context has no surface.
  virtual PixelSize drawableSize() const = 0;
};

}  // namespace rp
