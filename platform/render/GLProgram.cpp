/*
 * Builds a GL program from two kept source strings and remembers what drawing needs from it: its
 * name, two uniform locations and a mask of the attributes it reads. link() compiles both stages,
 * fixes the attribute slots, links, and fills these fields only after success. Until then, and
 * after forget() or release(), they hold their unlinked values, which turn the uniform setters
 * into no-ops. Making the program current and deleting it both go through the shared GLStateCache,
 * so its record of the current program stays right.
 */
#include "render/GLProgram.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "render/GLStateCache.h"

namespace rp {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL counts the terminating NUL in the length, so 1 means an empty log and 0 means none at all.
  if (length <= 1) return "(GL gave no info log)";
  std::vector<char> text(static_cast<std::size_t>(length), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
  return log;
}

}  // namespace

GLProgram::GLProgram(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)) {}

GLProgram::~GLProgram() { release(); }

bool GLProgram::link() {
  // Dropping the earlier program first means that each failure return below leaves isLinked()
  // false instead of keeping a stale program.
  release();
  GLuint vertexShader = compileStage(GL_VERTEX_SHADER, vertexSource_);
  GLuint fragmentShader = compileStage(GL_FRAGMENT_SHADER, fragmentSource_);
  // Checked after both stages have been compiled, so errors in both reach the log in one run. The
  // stage that failed is 0, which glDeleteShader ignores.
  if (vertexShader == 0 || fragmentShader == 0) {
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return false;
  }

  GLuint program = glCreateProgram();
  glAttachShader(program, vertexShader);
  glAttachShader(program, fragmentShader);
  // Slot bindings take effect at the next link, so these three calls have to precede
  // glLinkProgram.
  glBindAttribLocation(program, kVertexAttribPosition, kAttributeNamePosition);
  glBindAttribLocation(program, kVertexAttribColor, kAttributeNameColor);
  glBindAttribLocation(program, kVertexAttribTexCoord, kAttributeNameTexCoord);
  glLinkProgram(program);
  // The linked program keeps its own executable. Detaching lets the deletes below free the shader
  // objects now, not when the program dies.
  glDetachShader(program, vertexShader);
  glDetachShader(program, fragmentShader);
  glDeleteShader(vertexShader);
  glDeleteShader(fragmentShader);

  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    log("shader program %s: link failed: %s", name_.c_str(), infoLog(program, true).c_str());
    glDeleteProgram(program);
    return false;
  }

  program_ = program;
  mvpMatrixLocation_ = glGetUniformLocation(program_, kUniformNameMVPMatrix);
  colorLocation_ = glGetUniformLocation(program_, kUniformNameColor);
  const std::pair<const char*, unsigned> attributes[] = {
      {kAttributeNamePosition, GLStateCache::kVertexAttribFlagPosition},
      {kAttributeNameColor, GLStateCache::kVertexAttribFlagColor},
      {kAttributeNameTexCoord, GLStateCache::kVertexAttribFlagTexCoord},
  };
  for (const auto& [attributeName, flag] : attributes) {
    // An attribute the shaders don't use has location −1 and adds no flag. A program reading only
    // a_position and a_texCoord ends up with 1 | 4 = 5.
    if (glGetAttribLocation(program_, attributeName) >= 0) vertexAttribFlags_ |= flag;
  }
  GLint textureLocation = glGetUniformLocation(program_, kUniformNameTexture);
  if (textureLocation >= 0) {
    // glUniform1i writes to the current program, so this one has to be made current first.
    use();
    glUniform1i(textureLocation, 0);
  }
  return true;
}

void GLProgram::forget() {
  program_ = 0;
  mvpMatrixLocation_ = -1;
  colorLocation_ = -1;
  vertexAttribFlags_ = 0;
}

void GLProgram::use() const { GLStateCache::shared().useProgram(program_); }

GLint GLProgram::uniformLocation(const char* uniformName) const {
  // Asking GL about program 0 would raise a GL error, so an unlinked program answers here.
  if (program_ == 0) return -1;
  return glGetUniformLocation(program_, uniformName);
}

void GLProgram::setMVPMatrix(const std::array<float, 16>& matrix) const {
  // The location is −1 both when the shaders lack the uniform and when nothing is linked, so
  // callers may set it without checking.
  if (mvpMatrixLocation_ < 0) return;
  use();
  glUniformMatrix4fv(mvpMatrixLocation_, 1, GL_FALSE, matrix.data());
}

void GLProgram::setColor(float red, float green, float blue, float alpha) const {
  if (colorLocation_ < 0) return;
  use();
  glUniform4f(colorLocation_, red, green, blue, alpha);
}

// Returns the shader, which the caller must delete, or 0 after logging the failure and deleting it
// here.
GLuint GLProgram::compileStage(GLenum stage, const std::string& source) const {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    log("shader program %s: %s shader failed to compile: %s", name_.c_str(), stageName, infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

void GLProgram::release() {
  // Deletes the name in GL, unlike forget() alone, so the context that made the program must be
  // current. For program 0 the cache does nothing.
  GLStateCache::shared().deleteProgram(program_);
  forget();
}

}  // namespace rp
