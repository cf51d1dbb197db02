#pragma once

#include <SDL.h>

#include <string>

#include "render/GLContext.h"

namespace rp {

// A resizable SDL window with an OpenGL ES 2.0 context (RGBA8, depth 24, stencil 8, double
// buffered). SDL's video subsystem must be up for the object's whole life.
class SdlWindowContext final : public GLContext {
 public:
  // Throws std::runtime_error with SDL's message when the window or the context cannot be made.
  // With `vsync`, swaps wait for the display's refresh when the driver allows it (hasVsync()).
  SdlWindowContext(const std::string& title, PixelSize size, bool vsync);
  ~SdlWindowContext() override;

  bool makeCurrent() override;
  void swapBuffers() override;
  PixelSize drawableSize() const override;

  // The size in SDL's window coordinates, which mouse events use (it differs from the drawable size
  // on high-density displays).
  PixelSize windowSize() const;
  bool hasVsync() const { return vsync_; }
  void setTitle(const std::string& title);

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace rp
