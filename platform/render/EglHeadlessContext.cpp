#include "render/EglHeadlessContext.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace rp {
namespace {

[[noreturn]] void fail(const char* step) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  throw std::runtime_error(std::string("EGL headless context: ") + step + " failed (EGL error " + code + ")");
}

bool hasExtension(const char* extensions, const char* name) {
  if (!extensions) return false;
  std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name)) {
    bool startsWord = at == extensions || at[-1] == ' ';
    bool endsWord = at[length] == '\0' || at[length] == ' ';
    if (startsWord && endsWord) return true;
  }
  return false;
}

EGLDisplay surfacelessDisplay() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  // Without the platform extension Mesa still honours EGL_PLATFORM=surfaceless for the default display.
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

EglHeadlessContext::EglHeadlessContext() {
  display_ = surfacelessDisplay();
  if (display_ == EGL_NO_DISPLAY) fail("getting the surfaceless display");
  // The display stays initialised for the life of the process: eglInitialize on an initialised
  // display only succeeds again, while eglTerminate would end it under every other context on it
  // (and Mesa leaks a little on each termination).
  if (!eglInitialize(display_, nullptr, nullptr)) fail("eglInitialize");

  try {
    if (!hasExtension(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
      throw std::runtime_error("EGL headless context: the display lacks EGL_KHR_surfaceless_context");
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) fail("eglBindAPI(EGL_OPENGL_ES_API)");

    // A surfaceless context never renders to an EGL surface, so the surface type does not matter.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_RED_SIZE,        8,                   EGL_GREEN_SIZE,   8,
                                       EGL_BLUE_SIZE,       8,                   EGL_ALPHA_SIZE,   8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &configCount)) fail("eglChooseConfig");
    if (configCount == 0) throw std::runtime_error("EGL headless context: no RGBA8 config renders GLES2");

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) fail("eglCreateContext");
    if (!makeCurrent()) fail("eglMakeCurrent");
  } catch (...) {
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    throw;
  }
}

EglHeadlessContext::~EglHeadlessContext() {
  if (eglGetCurrentContext() == context_) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  eglDestroyContext(display_, context_);
}

bool EglHeadlessContext::makeCurrent() {
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace rp
