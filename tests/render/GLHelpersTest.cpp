/*
 * Checks the projection matrix by plain arithmetic, and the error check, texture size limit and
 * default state against a live GL context. The matrix test needs no context and is therefore a
 * plain TEST.
 */
#include "render/GLHelpers.h"

#include <gtest/gtest.h>

#include <array>

#include "GLTestFixture.h"
#include "support/TestSupport.h"

namespace {

// Multiplies the matrix by (x, y, z, 1). The elements are stored column by column, so m[12] to
// m[14] hold the translation.
std::array<float, 4> transform(const rp::GLMatrix4& m, float x, float y, float z) {
  std::array<float, 4> out{};
  for (int row = 0; row < 4; ++row) out[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
  return out;
}

TEST(GLHelpers, TheOrthographicMatrixMapsTheBoxOntoClipSpace) {
  rp::GLMatrix4 matrix = rp::orthographicMatrix(0, 480, 0, 320, -1024, 1024);
  struct Case {
    float x, y, z;
    float clipX, clipY, clipZ;
  };
  // The z axis is flipped: z = 1024, the far argument, comes out as -1, and z = -1024 as 1.
  const Case cases[] = {
      {0, 0, 0, -1, -1, 0},
      {480, 320, 0, 1, 1, 0},
      {240, 160, 0, 0, 0, 0},
      {0, 320, 1024, -1, 1, -1},
      {480, 0, -1024, 1, -1, 1},
  };
  for (const Case& c : cases) {
    std::array<float, 4> clip = transform(matrix, c.x, c.y, c.z);
    EXPECT_FLOAT_EQ(clip[0], c.clipX);
    EXPECT_FLOAT_EQ(clip[1], c.clipY);
    EXPECT_NEAR(clip[2], c.clipZ, 1e-6);
    EXPECT_FLOAT_EQ(clip[3], 1);
  }
}

class GLHelpersTest : public rptest::GLTest {};

TEST_F(GLHelpersTest, CheckGLErrorLogsWhereAndClearsTheError) {
  ASSERT_TRUE(rp::checkGLError("clean start"));
  rptest::LogCapture log;
  // No capability has this value, so GL records GL_INVALID_ENUM and changes nothing else.
  glEnable(0x1234);
  EXPECT_FALSE(rp::checkGLError("the bad enable"));
  EXPECT_TRUE(log.contains("GL_INVALID_ENUM")) << log.joined();
  EXPECT_TRUE(log.contains("the bad enable")) << log.joined();
  // Reading a GL error removes it, so a second check finds none.
  EXPECT_TRUE(rp::checkGLError("afterwards"));
}

TEST_F(GLHelpersTest, MaxTextureSizeIsTheContextsLimit) {
  GLint limit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  EXPECT_EQ(rp::maxTextureSize(), limit);
  EXPECT_GE(rp::maxTextureSize(), 64);
}

TEST_F(GLHelpersTest, TheDefaultStateBlendsPremultipliedColourWithoutDepthTest) {
  // Depth testing is off in a new context; turning it on first proves that the reset really
  // switches it off.
  glEnable(GL_DEPTH_TEST);
  rp::resetDefaultGLState();
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint source = 0;
  GLint destination = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &source);
  glGetIntegerv(GL_BLEND_DST_RGB, &destination);
  EXPECT_EQ(source, GL_ONE);
  EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace
