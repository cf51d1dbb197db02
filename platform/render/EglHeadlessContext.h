#pragma once

#include <EGL/egl.h>

#include "render/GLContext.h"

namespace rp {

// A GLES2 context without any surface, on Mesa's surfaceless platform: headless runs and tests draw
// into a RenderTarget and read the pixels back, so no display or window system is needed.
class EglHeadlessContext final : public GLContext {
 public:
  // Creates the context and makes it current. Throws std::runtime_error naming the EGL step that
  // failed and EGL's error code.
  EglHeadlessContext();
  ~EglHeadlessContext() override;

  bool makeCurrent() override;
  void swapBuffers() override {}
  PixelSize drawableSize() const override { return {}; }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace rp
