#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/GLProgram.h"

namespace rp {

// The shader programs of the renderer, held under their names. The default programs are written in
// GLSL ES 1.00 with the attributes and uniforms GLProgram documents:
//
//   "ShaderPositionTexture"         a_position, a_texCoord; u_MVPMatrix, u_texture
//   "ShaderPositionTextureColor"    a_position, a_texCoord, a_color; the texel times the colour
//   "ShaderPositionColor"           a_position, a_color
//   "ShaderPositionUColor"          a_position; u_color (lines, points, plain shapes)
//   "ShaderPositionTextureA8Color"  a_position, a_texCoord, a_color; only the texture's alpha
//                                   counts, for single-channel glyph textures
class ShaderCache {
 public:
  static constexpr const char* kPositionTexture = "ShaderPositionTexture";
  static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
  static constexpr const char* kPositionColor = "ShaderPositionColor";
  static constexpr const char* kPositionUColor = "ShaderPositionUColor";
  static constexpr const char* kPositionTextureA8Color = "ShaderPositionTextureA8Color";

  static ShaderCache& shared();

  ShaderCache() = default;
  ShaderCache(const ShaderCache&) = delete;
  ShaderCache& operator=(const ShaderCache&) = delete;

  // Compiles, in the current context, each default program not held yet. True when all of them link.
  bool loadDefaultShaders();
  // The context was re-created and every GL name of the old one is gone: relinks each default
  // program in place, so pointers that nodes hold stay valid. True when all of them link.
  bool reloadDefaultShaders();

  // The linked program of that name, or null (unknown name, or it failed to link).
  GLProgram* programForKey(const std::string& key) const;
  // Holds `program` under `key`, replacing (and deleting) any program of that name.
  void addProgram(const std::string& key, std::unique_ptr<GLProgram> program);

  // Deletes every program; the context they were made in must be current.
  void purge();

 private:
  std::map<std::string, std::unique_ptr<GLProgram>, std::less<>> programs_;
};

}  // namespace rp
