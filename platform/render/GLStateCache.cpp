/*
 * Keeps a copy of GL's current program, texture bindings, blend function and enabled attribute
 * arrays, and issues a GL call only when a request differs from the copy. Each setter updates the
 * copy together with GL, and the delete methods also clear entries that name the deleted object.
 * invalidate() marks the whole copy unknown, which is also how a new cache starts.
 */
#include "render/GLStateCache.h"

namespace rp {
namespace {

constexpr int kVertexAttribSlots = 3;

}  // namespace

GLStateCache& GLStateCache::shared() {
  static GLStateCache cache;
  return cache;
}

GLStateCache::GLStateCache() { invalidate(); }

void GLStateCache::useProgram(GLuint program) {
  if (program == currentProgram_) return;
  currentProgram_ = program;
  glUseProgram(program);
}

void GLStateCache::deleteProgram(GLuint program) {
  if (program == 0) return;
  // GL can hand a deleted name out again. If it stayed recorded here, useProgram would skip the
  // call for the new program of that name.
  if (program == currentProgram_) currentProgram_ = kUnknown;
  glDeleteProgram(program);
}

void GLStateCache::bindTexture2DN(int unit, GLuint texture) {
  // A unit outside 0 … 15 is ignored, which also keeps the array index in range.
  if (unit < 0 || unit >= kMaxTextureUnits) return;
  if (boundTextures_[unit] == texture) return;
  boundTextures_[unit] = texture;
  GLenum glUnit = GL_TEXTURE0 + static_cast<GLenum>(unit);
  if (activeTextureUnit_ != glUnit) {
    activeTextureUnit_ = glUnit;
    glActiveTexture(glUnit);
  }
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GLStateCache::deleteTexture(GLuint texture) {
  if (texture == 0) return;
  // GL unbinds a deleted texture itself; the cache has to match.
  for (GLuint& bound : boundTextures_) {
    if (bound == texture) bound = 0;
  }
  glDeleteTextures(1, &texture);
}

void GLStateCache::blendFunc(GLenum source, GLenum destination) {
  if (source == blendSource_ && destination == blendDestination_) return;
  blendSource_ = source;
  blendDestination_ = destination;
  if (source == GL_ONE && destination == GL_ZERO) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(source, destination);
  }
}

// Going from flags 3 to 5, slot 0 is skipped, slot 1 is disabled and slot 2 is enabled. After
// invalidate() all three slots are sent to GL whatever their recorded bits.
void GLStateCache::enableVertexAttribs(unsigned flags) {
  for (int slot = 0; slot < kVertexAttribSlots; ++slot) {
    unsigned bit = 1u << slot;
    bool wanted = (flags & bit) != 0;
    bool enabled = (enabledVertexAttribs_ & bit) != 0;
    if (vertexAttribsKnown_ && wanted == enabled) continue;
    if (wanted) {
      glEnableVertexAttribArray(static_cast<GLuint>(slot));
    } else {
      glDisableVertexAttribArray(static_cast<GLuint>(slot));
    }
  }
  // Bits above the three slots are dropped, since the loop did not act on them.
  enabledVertexAttribs_ = flags & kVertexAttribFlagPosColorTex;
  vertexAttribsKnown_ = true;
}

void GLStateCache::invalidate() {
  currentProgram_ = kUnknown;
  // Zero would not do as the unknown value: it is a real binding, and a request to unbind would
  // then be skipped.
  boundTextures_.fill(kUnknown);
  activeTextureUnit_ = kUnknown;
  blendSource_ = kUnknown;
  blendDestination_ = kUnknown;
  enabledVertexAttribs_ = 0;
  // The enable bits have no spare value for unknown, so this flag carries it.
  vertexAttribsKnown_ = false;
}

}  // namespace rp
