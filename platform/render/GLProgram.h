#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <string>

namespace rp {

// A linked vertex + fragment program with the renderer's fixed attribute slots and the uniforms every
// default program shares. Drawing code (the terrain among it) feeds vertices like this:
//
//   attribute vec4 a_position;   slot kVertexAttribPosition (0), x and y in design points
//   attribute vec4 a_color;      slot kVertexAttribColor (1), RGBA 0 … 1 (or normalised bytes)
//   attribute vec2 a_texCoord;   slot kVertexAttribTexCoord (2), 0 … 1 across the image, v = 0 at its top row
//   uniform mat4 u_MVPMatrix;    projection × model-view
//   uniform sampler2D u_texture; always texture unit 0
//   uniform vec4 u_color;        the constant colour of "ShaderPositionUColor"
//
// The slots are bound before linking, so every program agrees on them and vertex state can be set
// without looking anything up.
class GLProgram {
 public:
  enum VertexAttrib : GLuint {
    kVertexAttribPosition = 0,
    kVertexAttribColor = 1,
    kVertexAttribTexCoord = 2,
  };

  static constexpr const char* kAttributeNamePosition = "a_position";
  static constexpr const char* kAttributeNameColor = "a_color";
  static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
  static constexpr const char* kUniformNameMVPMatrix = "u_MVPMatrix";
  static constexpr const char* kUniformNameTexture = "u_texture";
  static constexpr const char* kUniformNameColor = "u_color";

  // Keeps the sources; nothing reaches GL until link().
  GLProgram(std::string name, std::string vertexSource, std::string fragmentSource);
  GLProgram(const GLProgram&) = delete;
  GLProgram& operator=(const GLProgram&) = delete;
  ~GLProgram();

  // Compiles and links in the current context, replacing any earlier program. A failure is logged
  // with the program's name, the failing stage and GL's info log, and leaves the program unlinked.
  bool link();
  // The context that held the program is gone: drop its name without deleting it (in a new context
  // the same name may belong to something else), ready for link() again.
  void forget();

  bool isLinked() const { return program_ != 0; }
  const std::string& name() const { return name_; }
  GLuint handle() const { return program_; }

  void use() const;
  // −1 when the program has no such active uniform.
  GLint uniformLocation(const char* uniformName) const;
  // The GLStateCache::VertexAttribFlags of the attributes the linked program reads, so that drawing
  // enables exactly those arrays.
  unsigned vertexAttribFlags() const { return vertexAttribFlags_; }
  GLint mvpMatrixLocation() const { return mvpMatrixLocation_; }
  GLint colorLocation() const { return colorLocation_; }

  // Both make the program current first. A column-major 4 × 4 matrix, as GL takes it.
  void setMVPMatrix(const std::array<float, 16>& matrix) const;
  void setColor(float red, float green, float blue, float alpha) const;

 private:
  GLuint compileStage(GLenum stage, const std::string& source) const;
  void release();

  std::string name_;
  std::string vertexSource_;
  std::string fragmentSource_;
  GLuint program_ = 0;
  GLint mvpMatrixLocation_ = -1;
  GLint colorLocation_ = -1;
  unsigned vertexAttribFlags_ = 0;
};

}  // namespace rp
