/*
 * Clears render targets to known colours and reads them back to check size, row order and the
 * attached buffers, then tries sizes that must be refused. A target has to be bound before GL
 * calls reach it.
 */
#include "render/RenderTarget.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "GLTestFixture.h"

namespace {

using rptest::pixelAt;
using rptest::Rgba;

class RenderTargetTest : public rptest::GLTest {};

TEST_F(RenderTargetTest, ClearThenReadGivesTheColourEverywhere) {
  rp::RenderTarget target({5, 3});
  target.bind();
  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<std::uint8_t> pixels = target.readPixels();
  // Four bytes a pixel with no padding between rows: 60 bytes for 5 × 3.
  ASSERT_EQ(pixels.size(), 5u * 3u * 4u);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      Rgba pixel = pixelAt(pixels, 5, x, y);
      EXPECT_EQ(pixel[0], 255);
      // Half of 255 is 127.5, which GL may round either way.
      EXPECT_NEAR(pixel[1], 128, 1);
      EXPECT_EQ(pixel[2], 0);
      EXPECT_EQ(pixel[3], 255);
    }
  }
}

TEST_F(RenderTargetTest, ReadsTheTopRowFirst) {
  rp::RenderTarget target({4, 4});
  target.bind();
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL's y runs upwards: the scissor box at y 2 … 4 is the upper half of the image.
  glEnable(GL_SCISSOR_TEST);
  // glClear respects the scissor box, so the red clear leaves the lower two rows blue.
  glScissor(0, 2, 4, 2);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  std::vector<std::uint8_t> pixels = target.readPixels();
  EXPECT_EQ(pixelAt(pixels, 4, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(pixels, 4, 3, 1), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(pixels, 4, 0, 2), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(pixels, 4, 3, 3), (Rgba{0, 0, 255, 255}));
}

TEST_F(RenderTargetTest, HasDepthAndStencil) {
  rp::RenderTarget target({2, 2});
  target.bind();
  GLint depthBits = 0;
  GLint stencilBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  // These are minimums, because GL may give more bits than were asked for.
  EXPECT_GE(depthBits, 16);
  EXPECT_GE(stencilBits, 8);
}

TEST_F(RenderTargetTest, RejectsSizesGLCannotHold) {
  // One past the limit is tried on each side separately, so a check of only the width or only the
  // height would fail here.
  int tooLarge = rp::maxTextureSize() + 1;
  const rp::PixelSize bad[] = {{0, 10}, {10, 0}, {-1, 5}, {tooLarge, 1}, {1, tooLarge}};
  for (rp::PixelSize size : bad) {
    EXPECT_THROW(rp::RenderTarget target(size), std::invalid_argument) << size.width << "x" << size.height;
  }
}

}  // namespace
