#pragma once

#include <array>
#include <string>

#include "render/PixelSize.h"

namespace rp {

class GLProgram;

// A column-major 4 × 4 matrix, as glUniformMatrix4fv takes it.
using GLMatrix4 = std::array<float, 16>;

// Logs every pending GL error with `where` and clears them; true when there was none.
bool checkGLError(const char* where);

GLMatrix4 orthographicMatrix(float left, float right, float bottom, float top, float nearZ, float farZ);
// Gives `program` a projection of one unit per pixel over `size`, origin at the bottom left.
void uploadOrthographicProjection(const GLProgram& program, PixelSize size);

// The current context's GL_MAX_TEXTURE_SIZE.
int maxTextureSize();
// GL_RENDERER and GL_VERSION of the current context, for logs and summaries.
std::string glRendererDescription();
// Whether the current context repeats and mipmaps textures whose sides are not powers of two
// (GLES 3, or GLES2 with GL_OES_texture_npot); plain GLES2 only clamps them.
bool supportsNpotRepeat();

// The GL state the renderer assumes between draws: no depth test or culling, blending of
// premultiplied colours, tightly packed pixel rows; the state cache is invalidated to match.
void resetDefaultGLState();

}  // namespace rp
