/*
 * Holds the GLSL sources of the built-in programs and owns compiled programs by name.
 * loadDefaultShaders builds and links what the table lists, and programForKey hands out plain
 * pointers to programs that are linked. After a context loss reloadDefaultShaders links the same
 * objects again, so pointers to them stay valid; addProgram and purge can destroy programs and
 * leave such pointers dangling.
 */
#include "render/ShaderCache.h"

#include <utility>

namespace rp {
namespace {

// Texture coordinates reach values far above 1 on repeated textures (the terrain spans thousands of
// points), where mediump would visibly lose texels, so the fragment stage asks for highp when the
// device has it.
constexpr const char* kFragmentPrecision = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";

constexpr const char* kPositionTextureVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
}
)";

// Has no precision line of its own: loadDefaultShaders puts kFragmentPrecision in front. GLES2 has
// no default float precision in fragment shaders, so the source would not compile alone.
constexpr const char* kPositionTextureFragment = R"(
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* kPositionTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";

constexpr const char* kPositionTextureColorFragment = R"(
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Reads only the texture's alpha, as an alpha-only texture gives black for its colour. The vertex
// colour's rgb is not scaled by that alpha.
constexpr const char* kPositionTextureA8ColorFragment = R"(
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(u_texture, v_texCoord).a);
}
)";

constexpr const char* kPositionColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_color = a_color;
}
)";

constexpr const char* kPositionColorFragment = R"(
varying vec4 v_color;
void main() {
  gl_FragColor = v_color;
}
)";

// The point size is written because GLES2 leaves it undefined otherwise when points are drawn.
constexpr const char* kPositionUColorVertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  gl_PointSize = 1.0;
}
)";

// Linking sets uniforms to zero, so u_color must be set after each link or the output is
// transparent black.
constexpr const char* kPositionUColorFragment = R"(
uniform vec4 u_color;
void main() {
  gl_FragColor = u_color;
}
)";

struct DefaultProgram {
  const char* name;
  const char* vertex;
  const char* fragment;
};

constexpr DefaultProgram kDefaultPrograms[] = {
    {ShaderCache::kPositionTexture, kPositionTextureVertex, kPositionTextureFragment},
    {ShaderCache::kPositionTextureColor, kPositionTextureColorVertex, kPositionTextureColorFragment},
    {ShaderCache::kPositionColor, kPositionColorVertex, kPositionColorFragment},
    {ShaderCache::kPositionUColor, kPositionUColorVertex, kPositionUColorFragment},
    {ShaderCache::kPositionTextureA8Color, kPositionTextureColorVertex, kPositionTextureA8ColorFragment},
};

}  // namespace

ShaderCache& ShaderCache::shared() {
  static ShaderCache cache;
  return cache;
}

// Can be called again at any time: linked programs are skipped, and one that failed before is
// tried again.
bool ShaderCache::loadDefaultShaders() {
  bool allLinked = true;
  for (const DefaultProgram& entry : kDefaultPrograms) {
    auto found = programs_.find(entry.name);
    if (found != programs_.end() && found->second->isLinked()) continue;
    if (found == programs_.end()) {
      auto program =
          std::make_unique<GLProgram>(entry.name, entry.vertex, std::string(kFragmentPrecision) + entry.fragment);
      found = programs_.emplace(entry.name, std::move(program)).first;
    }
    // link() stands first so that an earlier failure does not short-circuit the remaining
    // programs.
    allLinked = found->second->link() && allLinked;
  }
  return allLinked;
}

// Covers only names in the table; programs added under other names are not linked again here.
bool ShaderCache::reloadDefaultShaders() {
  for (const DefaultProgram& entry : kDefaultPrograms) {
    auto found = programs_.find(entry.name);
    if (found != programs_.end()) found->second->forget();
  }
  return loadDefaultShaders();
}

// Gives null for an unlinked program as well as an unknown name, so callers need just one check.
GLProgram* ShaderCache::programForKey(const std::string& key) const {
  auto found = programs_.find(key);
  if (found == programs_.end() || !found->second->isLinked()) return nullptr;
  return found->second.get();
}

// Takes ownership, and destroys any program already stored under the key.
void ShaderCache::addProgram(const std::string& key, std::unique_ptr<GLProgram> program) {
  programs_[key] = std::move(program);
}

void ShaderCache::purge() { programs_.clear(); }

}  // namespace rp
