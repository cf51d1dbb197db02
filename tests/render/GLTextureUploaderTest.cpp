/*
 * Uploads small images, draws them over a render target and compares the pixels, to check how
 * textures get their storage, name and parameters. Tests go through prepare, which works on a
 * texture object and its dirty flags, or through uploadImage, which takes an image directly and
 * reports the stored size. Sizes that are not powers of two matter most, because a context may be
 * unable to repeat them. Nearest filtering and drawing without blending let the results be
 * compared exactly. A test may force powers of two without undoing it, since the fixture's
 * TearDown resets that switch.
 */
#include "render/GLTextureUploader.h"

#include <gtest/gtest.h>

#include <vector>

#include "GLTestFixture.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"
#include "render/TextureResampler.h"
#include "support/TestSupport.h"

namespace {

using rptest::pixelAt;
using rptest::Rgba;

// Pixels are listed row by row with the top row first; the list must hold width × height of them.
rp::Image imageOf(int width, int height, const std::vector<Rgba>& pixels) {
  std::vector<std::uint8_t> bytes;
  for (const Rgba& pixel : pixels) bytes.insert(bytes.end(), pixel.begin(), pixel.end());
  return rp::Image(width, height, std::move(bytes));
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// Nearest filtering also avoids mipmaps, and each drawn pixel gets the value of one texel, with no
// mixing.
rp::TexParams nearest(rp::TexWrap wrap) {
  return {rp::TexFilter::Nearest, rp::TexFilter::Nearest, wrap, wrap};
}

class GLTextureUploaderTest : public rptest::GLTest {};

TEST_F(GLTextureUploaderTest, ATwoByTwoTextureDrawsItsTexelsTopRowAtTheTop) {
  rp::Texture2D texture(imageOf(2, 2, {kRed, kGreen, kBlue, kWhite}), "");
  texture.setTexParameters(nearest(rp::TexWrap::ClampToEdge));
  GLuint name = rp::GLTextureUploader::prepare(texture);
  ASSERT_NE(name, 0u);
  EXPECT_EQ(texture.getName(), name);
  EXPECT_FALSE(texture.isDirty());

  rp::RenderTarget target({4, 4});
  drawTexturedQuad(target, name, 1, 1);
  std::vector<std::uint8_t> pixels = target.readPixels();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Each texel covers a 2 × 2 block of the 4 × 4 target.
      Rgba expected = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
      EXPECT_EQ(pixelAt(pixels, 4, x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(GLTextureUploaderTest, StorageFollowsRepeatSupportAndTheSizeLimit) {
  using rp::TexWrap;
  struct Case {
    rp::PixelSize content;
    TexWrap wrap;
    int limit;
    bool npotRepeat;
    rp::PixelSize expected;
  };
  // Repeating rounds each side up to a power of two unless the context can repeat any size, and
  // the limit caps the result: 3000 × 10 becomes 4096 × 16 and then 2048 × 16. Clamped textures
  // are only capped, sizes that are already powers of two stay, and an empty image stays empty.
  const Case cases[] = {
      {{300, 200}, TexWrap::ClampToEdge, 4096, false, {300, 200}},
      {{300, 200}, TexWrap::Repeat, 4096, false, {512, 256}},
      {{300, 200}, TexWrap::MirroredRepeat, 4096, false, {512, 256}},
      {{300, 200}, TexWrap::Repeat, 4096, true, {300, 200}},
      {{256, 64}, TexWrap::Repeat, 4096, false, {256, 64}},
      {{3000, 10}, TexWrap::Repeat, 2048, false, {2048, 16}},
      {{3000, 10}, TexWrap::ClampToEdge, 2048, false, {2048, 10}},
      {{0, 0}, TexWrap::Repeat, 2048, false, {0, 0}},
  };
  for (const Case& c : cases) {
    // Only the horizontal wrap varies. Repeating in that one direction still rounds both sides, as
    // 300 × 200 giving 512 × 256 shows.
    rp::TexParams params{rp::TexFilter::Linear, rp::TexFilter::Linear, c.wrap, rp::TexWrap::ClampToEdge};
    EXPECT_EQ(rp::GLTextureUploader::storageSizeFor(c.content, params, c.limit, c.npotRepeat), c.expected)
        << c.content.width << "x" << c.content.height << " limit " << c.limit;
  }
}

TEST_F(GLTextureUploaderTest, ARepeatedNpotTextureIsResampledToPowersOfTwoAndTiles) {
  // Forces the rounding even on a context that could repeat the image as it is, so the test runs
  // the same everywhere.
  rp::GLTextureUploader::setAlwaysPowerOfTwo(true);
  rp::Image image = imageOf(3, 1, {kRed, kGreen, kBlue});
  rp::PixelSize storage;
  GLuint name = rp::GLTextureUploader::uploadImage(0, image, nearest(rp::TexWrap::Repeat), &storage);
  EXPECT_EQ(storage, (rp::PixelSize{4, 1}));

  // Two repeats across eight pixels: one stored texel a pixel.
  rp::RenderTarget target({8, 1});
  // Pixel x has its centre at u = (x + 0.5) / 4, the middle of a stored texel; pixel 5 gives
  // 1.375, which wraps to 0.375, texel 1.
  drawTexturedQuad(target, name, 2, 1);
  std::vector<std::uint8_t> pixels = target.readPixels();
  std::vector<std::uint8_t> expected = rp::resampleImage(image, 4, 1, true, true);
  for (int x = 0; x < 8; ++x) {
    Rgba drawn = pixelAt(pixels, 8, x, 0);
    EXPECT_EQ(drawn, pixelAt(expected, 4, x % 4, 0)) << "pixel " << x;
    EXPECT_NE(drawn, (Rgba{0, 0, 0, 255})) << "an incomplete texture samples black";
  }
  // The tile still reads red, green, blue from left to right.
  EXPECT_GT(pixelAt(pixels, 8, 0, 0)[0], 128);
  // Three texels were stretched to four, so blue is looked for in the last one, at x = 3.
  EXPECT_GT(pixelAt(pixels, 8, 1, 0)[1], 128);
  EXPECT_GT(pixelAt(pixels, 8, 3, 0)[2], 128);
  rp::GLStateCache::shared().deleteTexture(name);
}

TEST_F(GLTextureUploaderTest, AContextThatRepeatsAnySizeKeepsTheImageAsItIs) {
  if (!rp::supportsNpotRepeat()) GTEST_SKIP() << "this context only repeats powers of two";
  rp::Image image = imageOf(3, 1, {kRed, kGreen, kBlue});
  rp::PixelSize storage;
  GLuint name = rp::GLTextureUploader::uploadImage(0, image, nearest(rp::TexWrap::Repeat), &storage);
  EXPECT_EQ(storage, (rp::PixelSize{3, 1}));
  rp::RenderTarget target({6, 1});
  drawTexturedQuad(target, name, 2, 1);
  std::vector<std::uint8_t> pixels = target.readPixels();
  const Rgba expected[] = {kRed, kGreen, kBlue, kRed, kGreen, kBlue};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(pixelAt(pixels, 6, x, 0), expected[x]) << "pixel " << x;
  rp::GLStateCache::shared().deleteTexture(name);
}

TEST_F(GLTextureUploaderTest, SwitchingAnNpotTextureToRepeatUploadsItAgainUnderTheSameName) {
  rp::GLTextureUploader::setAlwaysPowerOfTwo(true);
  rp::Texture2D texture(imageOf(3, 1, {kRed, kGreen, kBlue}), "");
  texture.setTexParameters(nearest(rp::TexWrap::ClampToEdge));
  // With clamping the image can be stored three texels wide, so the later change to repeat needs
  // new storage and not just a new parameter.
  GLuint name = rp::GLTextureUploader::prepare(texture);
  ASSERT_NE(name, 0u);

  // As the terrain does: the sprite loaded the texture, then the island asks for repeat.
  texture.setTexParameters(nearest(rp::TexWrap::Repeat));
  ASSERT_TRUE(texture.isTexParametersDirty());
  // The name must stay the same, so that whatever already holds it keeps drawing this texture.
  EXPECT_EQ(rp::GLTextureUploader::prepare(texture), name);
  EXPECT_FALSE(texture.isTexParametersDirty());

  rp::RenderTarget target({8, 1});
  drawTexturedQuad(target, name, 2, 1);
  std::vector<std::uint8_t> pixels = target.readPixels();
  // The two halves of the target each show one repeat of the four stored texels, so they must
  // match pixel for pixel.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(pixelAt(pixels, 8, x, 0), pixelAt(pixels, 8, x + 4, 0)) << "pixel " << x;
  EXPECT_NE(pixelAt(pixels, 8, 3, 0), (Rgba{0, 0, 0, 255}));
  rp::GLTextureUploader::release(texture);
  // Releasing clears the name and marks the texture dirty, so a later prepare would upload it
  // afresh.
  EXPECT_EQ(texture.getName(), 0u);
  EXPECT_TRUE(texture.isDirty());
}

TEST_F(GLTextureUploaderTest, AParameterChangeOnAPowerOfTwoTextureOnlyChangesTheParameters) {
  rp::Texture2D texture(imageOf(2, 2, {kRed, kGreen, kBlue, kWhite}), "");
  GLuint name = rp::GLTextureUploader::prepare(texture);
  texture.setTexParameters(nearest(rp::TexWrap::Repeat));
  EXPECT_EQ(rp::GLTextureUploader::prepare(texture), name);
  GLint wrap = 0;
  // glGetTexParameteriv reads the texture bound to the active unit, so the name has to be bound
  // first.
  rp::GLStateCache::shared().bindTexture2D(name);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_REPEAT);
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
  EXPECT_EQ(filter, GL_NEAREST);
  rp::GLTextureUploader::release(texture);
}

TEST_F(GLTextureUploaderTest, ATextureWithoutPixelsOrFileIsReportedAndLeftWithoutAName) {
  rptest::LogCapture log;
  rp::Texture2D texture(rp::Image(), "");
  // A result of 0 means there is no texture to bind.
  EXPECT_EQ(rp::GLTextureUploader::prepare(texture), 0u);
  EXPECT_TRUE(log.contains("cannot upload texture")) << log.joined();
  EXPECT_FALSE(texture.isDirty()) << "a texture that cannot be had is not retried every frame";
}

}  // namespace
