#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "render/PixelSize.h"

namespace rp {

// An offscreen framebuffer: an RGBA8 colour texture plus depth and stencil, for headless frames and
// screenshots. Needs a current context for its whole life.
class RenderTarget {
 public:
  // Throws std::invalid_argument for a size that is not positive or above the GL limits, and
  // std::runtime_error when GL reports the framebuffer incomplete.
  explicit RenderTarget(PixelSize size);
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // Draws go here from now on; the viewport covers the whole target.
  void bind() const;
  PixelSize size() const { return size_; }
  GLuint colorTexture() const { return colorTexture_; }

  // The finished frame as RGBA8 rows, top row first (GL reads bottom up; this flips).
  std::vector<std::uint8_t> readPixels() const;

 private:
  PixelSize size_;
  GLuint framebuffer_ = 0;
  GLuint colorTexture_ = 0;
  GLuint depthStencil_ = 0;
  GLuint stencil_ = 0;
};

}  // namespace rp
