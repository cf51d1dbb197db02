/*
 * Builds a framebuffer with a colour texture and depth and stencil storage, directs drawing into
 * it and copies the result back to memory. The constructor checks the size, creates and attaches
 * the buffers, and leaves the new target bound with its viewport set, so drawing can start without
 * bind(). bind() is for returning to it after another framebuffer was used. readPixels() binds the
 * target itself, so it also changes the current framebuffer and viewport. The colour texture is
 * bound and deleted through GLStateCache, while framebuffers and renderbuffers are handled with
 * direct GL calls.
 */
#include "render/RenderTarget.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "render/GLHelpers.h"
#include "render/GLStateCache.h"

namespace rp {
namespace {

bool hasPackedDepthStencil() {
  const GLubyte* text = glGetString(GL_EXTENSIONS);
  if (!text) return false;
  std::string extensions = reinterpret_cast<const char*>(text);
  // The added spaces let the name match at either end of the list while still matching whole words
  // only.
  return (" " + extensions + " ").find(" GL_OES_packed_depth_stencil ") != std::string::npos;
}

}  // namespace

RenderTarget::RenderTarget(PixelSize size) : size_(size) {
  GLint limit = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
  // The colour buffer is a texture and the others are renderbuffers, so a side has to fit the
  // smaller of the two limits.
  limit = std::min(limit, static_cast<GLint>(maxTextureSize()));
  if (size.width <= 0 || size.height <= 0 || size.width > limit || size.height > limit) {
    throw std::invalid_argument("render target " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                " is outside 1 … " + std::to_string(limit) + " pixels a side");
  }

  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);

  glGenTextures(1, &colorTexture_);
  GLStateCache::shared().bindTexture2D(colorTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter needs mipmaps, which this texture lacks, and plain GLES2 samples
  // sides that are not powers of two only when clamped. These four settings keep it usable as a
  // texture at whatever size was asked for.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);

  // Plain GLES2 has no combined depth-stencil format; the packed one is an extension nearly every
  // device has, and separate buffers serve the rest.
  glGenRenderbuffers(1, &depthStencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  if (hasPackedDepthStencil()) {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, size.width, size.height);
    // One renderbuffer serves both attachment points, and stencil_ stays 0. In the other branch
    // each point has a buffer of its own.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size.width, size.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    glGenRenderbuffers(1, &stencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, size.width, size.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(status));
    // The destructor does not run for an object whose constructor throws, so everything created so
    // far is deleted here. The status was turned into text beforehand for the message.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLuint renderbuffers[] = {depthStencil_, stencil_};
    // Name 0 is ignored, so passing stencil_ is fine when the packed format was used.
    glDeleteRenderbuffers(2, renderbuffers);
    GLStateCache::shared().deleteTexture(colorTexture_);
    glDeleteFramebuffers(1, &framebuffer_);
    throw std::runtime_error(std::string("render target framebuffer incomplete (status ") + code + ")");
  }
  glViewport(0, 0, size.width, size.height);
}

RenderTarget::~RenderTarget() {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  // Unbinds only if this target is the bound one, so destroying it while another is in use leaves
  // that one bound.
  if (static_cast<GLuint>(bound) == framebuffer_) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLuint renderbuffers[] = {depthStencil_, stencil_};
  glDeleteRenderbuffers(2, renderbuffers);
  GLStateCache::shared().deleteTexture(colorTexture_);
  glDeleteFramebuffers(1, &framebuffer_);
}

void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.width, size_.height);
}

std::vector<std::uint8_t> RenderTarget::readPixels() const {
  bind();
  // Four bytes per RGBA pixel. Widening before multiplying keeps the arithmetic in size_t.
  std::size_t rowBytes = static_cast<std::size_t>(size_.width) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(size_.height));
  // Rows must be exactly rowBytes apart for the flip below. An alignment of 8, for example, would
  // pad the 12-byte rows of a 3-pixel-wide target to 16 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.width, size_.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  for (int row = 0; row < size_.height; ++row) {
    // For a height of 3, output row 0 comes from GL's row 2, row 1 from row 1 and row 2 from row
    // 0.
    std::memcpy(topDown.data() + static_cast<std::size_t>(row) * rowBytes,
                bottomUp.data() + static_cast<std::size_t>(size_.height - 1 - row) * rowBytes, rowBytes);
  }
  return topDown;
}

}  // namespace rp
