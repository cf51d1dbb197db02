/*
 * Opens an SDL window, gives it an OpenGL ES context and makes that current, so GL calls can
 * follow as soon as the constructor returns. Each failing step releases what the earlier ones made
 * before it throws. The other methods pass straight through to SDL on the same window and context.
 */
#include "host/SdlWindowContext.h"

#include <stdexcept>

namespace rp {

SdlWindowContext::SdlWindowContext(const std::string& title, PixelSize size, bool vsync) {
  // Attributes only affect windows and contexts created after them, so they are all set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // Copied before the window is destroyed, since later SDL calls may replace the message.
    std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw std::runtime_error("cannot create an OpenGL ES 2.0 context: " + reason);
  }
  if (!makeCurrent()) {
    std::string reason = SDL_GetError();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    throw std::runtime_error("cannot make the OpenGL ES context current: " + reason);
  }
  // The swap interval belongs to the current context, so this has to follow makeCurrent(). Without
  // `vsync` the driver's own setting is left alone.
  vsync_ = vsync && SDL_GL_SetSwapInterval(1) == 0;
}

SdlWindowContext::~SdlWindowContext() {
  // The context is released from the thread before it is deleted, and the window it draws to goes
  // last.
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

bool SdlWindowContext::makeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

void SdlWindowContext::swapBuffers() { SDL_GL_SwapWindow(window_); }

PixelSize SdlWindowContext::drawableSize() const {
  PixelSize size;
  SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
  return size;
}

PixelSize SdlWindowContext::windowSize() const {
  PixelSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

void SdlWindowContext::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace rp
