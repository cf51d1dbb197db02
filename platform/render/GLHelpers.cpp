/*
 * Gathers the GL calls that are not tied to one object: draining errors, building and uploading a
 * projection, asking the context about its limits and features, and setting baseline state. The
 * queries read the current context afresh on each call and keep nothing. Uploads use
 * maxTextureSize and supportsNpotRepeat to choose a storage size, and resetDefaultGLState works
 * with the shared GLStateCache so that cached and real state agree.
 */
#include "render/GLHelpers.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/base/Log.h"
#include "render/GLProgram.h"
#include "render/GLStateCache.h"

namespace rp {
namespace {

const char* glErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}

std::string glString(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// Accepts a match only as a whole word in the space-separated list. Searching for
// GL_OES_texture_npot inside a longer name that merely begins with it finds '_' after the match,
// so the search moves on past it.
bool hasGLExtension(const std::string& extensions, const char* name) {
  std::size_t length = std::strlen(name);
  for (std::size_t at = extensions.find(name); at != std::string::npos; at = extensions.find(name, at + length)) {
    bool startsWord = at == 0 || extensions[at - 1] == ' ';
    bool endsWord = at + length == extensions.size() || extensions[at + length] == ' ';
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

bool checkGLError(const char* where) {
  bool clean = true;
  // A lost context can report errors forever; a bounded loop keeps the caller alive.
  for (int guard = 0; guard < 32; ++guard) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    log("GL error 0x%04x (%s) in %s", static_cast<unsigned>(error), glErrorName(error), where);
    clean = false;
  }
  return clean;
}

// Maps the box to clip space −1 … 1, with the translation in elements 12 to 14. For left 0 and
// right 800, element 0 is 0.0025 and element 12 is −1, so x = 0 lands on −1 and x = 800 on 1.
// Opposite sides must differ, as their differences are divisors.
GLMatrix4 orthographicMatrix(float left, float right, float bottom, float top, float nearZ, float farZ) {
  GLMatrix4 matrix{};
  matrix[0] = 2.0f / (right - left);
  matrix[5] = 2.0f / (top - bottom);
  matrix[10] = -2.0f / (farZ - nearZ);
  matrix[12] = -(right + left) / (right - left);
  matrix[13] = -(top + bottom) / (top - bottom);
  matrix[14] = -(farZ + nearZ) / (farZ - nearZ);
  matrix[15] = 1.0f;
  return matrix;
}

void uploadOrthographicProjection(const GLProgram& program, PixelSize size) {
  program.setMVPMatrix(orthographicMatrix(0, static_cast<float>(size.width), 0, static_cast<float>(size.height),
                                          -1024.0f, 1024.0f));
}

int maxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

std::string glRendererDescription() { return glString(GL_RENDERER) + ", " + glString(GL_VERSION); }

bool supportsNpotRepeat() {
  std::string version = glString(GL_VERSION);
  const char* prefix = "OpenGL ES ";
  if (version.rfind(prefix, 0) == 0 && version.size() > std::strlen(prefix)) {
    // In "OpenGL ES 3.2" this is the '3' at index 10. "OpenGL ES 2.0" falls through to the
    // extension check.
    char major = version[std::strlen(prefix)];
    if (major >= '3' && major <= '9') return true;
  }
  return hasGLExtension(glString(GL_EXTENSIONS), "GL_OES_texture_npot");
}

void resetDefaultGLState() {
  // Must come before blendFunc below: with the old pair still remembered, that call could be
  // skipped and GL left with other blending.
  GLStateCache::shared().invalidate();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLStateCache::shared().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace rp
