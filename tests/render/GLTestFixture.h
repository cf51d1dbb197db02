#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "render/EglHeadlessContext.h"
#include "render/GLHelpers.h"
#include "render/GLProgram.h"
#include "render/GLStateCache.h"
#include "render/GLTextureUploader.h"
#include "render/RenderTarget.h"
#include "render/ShaderCache.h"

namespace rptest {

// One RGBA8 pixel; a type of its own so that failures print it as numbers.
struct Rgba : std::array<std::uint8_t, 4> {};

inline std::ostream& operator<<(std::ostream& out, const Rgba& colour) {
  return out << "(" << int(colour[0]) << ", " << int(colour[1]) << ", " << int(colour[2]) << ", " << int(colour[3])
             << ")";
}

// Pixel (x, y) from the top left of RGBA8 rows that are `width` pixels wide.
inline Rgba pixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {pixels[index], pixels[index + 1], pixels[index + 2], pixels[index + 3]};
}

// A headless context with the default programs loaded for each test, given back afterwards, so
// tests never see each other's GL state.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = std::make_unique<rp::EglHeadlessContext>();
    rp::resetDefaultGLState();
    ASSERT_TRUE(rp::ShaderCache::shared().loadDefaultShaders());
  }

  void TearDown() override {
    rp::ShaderCache::shared().purge();
    rp::GLStateCache::shared().invalidate();
    rp::GLTextureUploader::setAlwaysPowerOfTwo(false);
    context_.reset();
  }

  // Draws `texture` with "ShaderPositionTexture" over the whole target, texture coordinates
  // running from (0, 0) at the top left to (uMax, vMax) at the bottom right, without blending.
  static void drawTexturedQuad(const rp::RenderTarget& target, GLuint texture, float uMax, float vMax) {
    rp::GLProgram* program = rp::ShaderCache::shared().programForKey(rp::ShaderCache::kPositionTexture);
    ASSERT_NE(program, nullptr);
    target.bind();
    program->use();
    rp::uploadOrthographicProjection(*program, target.size());
    float w = static_cast<float>(target.size().width);
    float h = static_cast<float>(target.size().height);
    const float positions[] = {0, 0, w, 0, 0, h, w, h};
    const float texCoords[] = {0, vMax, uMax, vMax, 0, 0, uMax, 0};
    rp::GLStateCache& state = rp::GLStateCache::shared();
    state.blendFunc(GL_ONE, GL_ZERO);
    state.bindTexture2D(texture);
    state.enableVertexAttribs(rp::GLStateCache::kVertexAttribFlagPosition | rp::GLStateCache::kVertexAttribFlagTexCoord);
    glVertexAttribPointer(rp::GLProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(rp::GLProgram::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ASSERT_TRUE(rp::checkGLError("drawTexturedQuad"));
  }

  std::unique_ptr<rp::EglHeadlessContext> context_;
};

}  // namespace rptest
