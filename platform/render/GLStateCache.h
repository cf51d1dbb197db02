#pragma once

#include <GLES2/gl2.h>

#include <array>

namespace rp {

// The GL state that drawing changes most often, remembered so that redundant calls are skipped.
// Everything that draws goes through it; code that sets this state behind its back (or a context
// that was re-created) must call invalidate(), after which the next request of each kind reaches GL.
class GLStateCache {
 public:
  static constexpr int kMaxTextureUnits = 16;

  // One bit per fixed vertex attribute slot of GLProgram (position 0, colour 1, texture coordinate 2).
  enum VertexAttribFlags : unsigned {
    kVertexAttribFlagNone = 0,
    kVertexAttribFlagPosition = 1u << 0,
    kVertexAttribFlagColor = 1u << 1,
    kVertexAttribFlagTexCoord = 1u << 2,
    kVertexAttribFlagPosColorTex = kVertexAttribFlagPosition | kVertexAttribFlagColor | kVertexAttribFlagTexCoord,
  };

  static GLStateCache& shared();

  GLStateCache();

  void useProgram(GLuint program);
  // Deletes the program and forgets it if it is the current one.
  void deleteProgram(GLuint program);

  void bindTexture2D(GLuint texture) { bindTexture2DN(0, texture); }
  // Binds on texture unit `unit` (0 … kMaxTextureUnits − 1).
  void bindTexture2DN(int unit, GLuint texture);
  // Deletes the texture and forgets every binding of it.
  void deleteTexture(GLuint texture);

  // (GL_ONE, GL_ZERO) is the same as no blending, so it switches blending off; anything else
  // switches it on with that function.
  void blendFunc(GLenum source, GLenum destination);

  // Enables exactly the attribute slots in `flags` and disables the others.
  void enableVertexAttribs(unsigned flags);

  void invalidate();

 private:
  // A value no real GL name or enum takes: "not known, ask GL".
  static constexpr GLuint kUnknown = 0xFFFFFFFFu;

  GLuint currentProgram_ = kUnknown;
  std::array<GLuint, kMaxTextureUnits> boundTextures_{};
  GLenum activeTextureUnit_ = kUnknown;
  GLenum blendSource_ = kUnknown;
  GLenum blendDestination_ = kUnknown;
  unsigned enabledVertexAttribs_ = 0;
  bool vertexAttribsKnown_ = false;
};

}  // namespace rp
