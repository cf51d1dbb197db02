/*
 * Checks a texture as a plain object: its size in pixels and points, its sampling parameters, the
 * flags that tell a renderer what to send again, and the release and rereading of its pixels. No
 * renderer is involved; the tests play that part by calling markUploaded with made-up names and
 * watching which flags come back. Textures made in memory serve most tests, while the reload tests
 * need one that came from a real file, since the file is what the pixels are read from again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/sprites/Texture2D.h"
#include "support/TestSupport.h"

namespace {

// With the default empty source the texture exists in memory only, which decides whether it may
// let go of its pixels.
rp::RefPtr<rp::Texture2D> textureOf(int width, int height, std::string source = {}, float scale = 1) {
  return rp::makeRef<rp::Texture2D>(rp::Image(width, height), std::move(source), scale);
}

TEST(Texture2D, KnowsItsSizeInPixelsAndPoints) {
  auto texture = textureOf(64, 32, {}, 2);
  EXPECT_EQ(texture->getPixelsWide(), 64);
  EXPECT_EQ(texture->getPixelsHigh(), 32);
  EXPECT_EQ(texture->getContentSizeInPixels(), rp::Size(64, 32));
  // Points are pixels divided by the content scale: 64 / 2 and 32 / 2.
  EXPECT_EQ(texture->getContentSize(), rp::Size(32, 16));
  // A scale of 0 is replaced by 1, so dividing pixels by it stays defined.
  EXPECT_EQ(textureOf(10, 10, {}, 0)->getContentScale(), 1);
}

struct PowerOfTwoCase {
  int width;
  int height;
  bool expected;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct. A
// failing case then prints as 256x96.
void PrintTo(const PowerOfTwoCase& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class Texture2DPowerOfTwo : public testing::TestWithParam<PowerOfTwoCase> {};

TEST_P(Texture2DPowerOfTwo, NeedsBothSides) {
  EXPECT_EQ(textureOf(GetParam().width, GetParam().height)->isPowerOfTwo(), GetParam().expected);
}

// 256 x 96 fails on the height and 100 x 128 on the width, so testing one side alone would be
// noticed. 1 counts as a power of two. 0 does not, although the common test n & (n - 1) == 0 would
// accept it.
INSTANTIATE_TEST_SUITE_P(Sizes, Texture2DPowerOfTwo,
                         testing::Values(PowerOfTwoCase{1, 1, true}, PowerOfTwoCase{256, 64, true},
                                         PowerOfTwoCase{256, 96, false}, PowerOfTwoCase{100, 128, false},
                                         PowerOfTwoCase{0, 0, false}));

TEST(Texture2D, ParametersDefaultToLinearClampAndAliasKeepsTheWrap) {
  auto texture = textureOf(4, 4);
  EXPECT_EQ(texture->getTexParameters(), rp::TexParams{});
  EXPECT_EQ(texture->getTexParameters().wrapS, rp::TexWrap::ClampToEdge);

  // The two wraps differ from each other and from the default, so a wrap that is reset or swapped
  // by the filter calls below would show.
  texture->setTexParameters({rp::TexFilter::Linear, rp::TexFilter::Linear, rp::TexWrap::Repeat, rp::TexWrap::MirroredRepeat});
  texture->setAliasTexParameters();
  EXPECT_EQ(texture->getTexParameters(),
            (rp::TexParams{rp::TexFilter::Nearest, rp::TexFilter::Nearest, rp::TexWrap::Repeat, rp::TexWrap::MirroredRepeat}));
  texture->setAntiAliasTexParameters();
  EXPECT_EQ(texture->getTexParameters(),
            (rp::TexParams{rp::TexFilter::Linear, rp::TexFilter::Linear, rp::TexWrap::Repeat, rp::TexWrap::MirroredRepeat}));
}

// Two flags are kept apart: isDirty asks for the pixels to be uploaded, isTexParametersDirty only
// for the sampling parameters to be set. markUploaded stores the GL name and clears both; a name
// of 0 means there is no GL texture.
TEST(Texture2D, DirtyFlagsFollowTheRendererProtocol) {
  auto texture = textureOf(4, 4);
  EXPECT_EQ(texture->getName(), 0u);
  EXPECT_TRUE(texture->isDirty());
  texture->markUploaded(7);
  EXPECT_EQ(texture->getName(), 7u);
  EXPECT_FALSE(texture->isDirty());
  EXPECT_FALSE(texture->isTexParametersDirty());

  // Linear is already in force, so the setter has to compare before it raises the flag.
  texture->setAntiAliasTexParameters();
  EXPECT_FALSE(texture->isTexParametersDirty()) << "unchanged parameters need no work";
  // A real change of filter raises the parameter flag alone; the pixels need no second upload.
  texture->setAliasTexParameters();
  EXPECT_TRUE(texture->isTexParametersDirty());
  EXPECT_FALSE(texture->isDirty());
  texture->markUploaded(7);

  // This rewrites the pixels, so the uploaded copy is out of date.
  texture->premultiplyAlpha();
  EXPECT_TRUE(texture->isDirty());
  texture->markUploaded(7);
  // Forgets the GL name and raises both flags, since a new GL texture starts with neither pixels
  // nor parameters.
  texture->invalidate();
  EXPECT_EQ(texture->getName(), 0u);
  EXPECT_TRUE(texture->isDirty());
  EXPECT_TRUE(texture->isTexParametersDirty());
}

TEST(Texture2D, OnlyATextureWithAFileLetsGoOfItsPixels) {
  auto inMemory = textureOf(4, 4);
  // Nothing could bring these pixels back, so the release is refused and the image stays.
  EXPECT_FALSE(inMemory->releaseImage());
  EXPECT_TRUE(inMemory->hasImage());
  std::string error;
  EXPECT_FALSE(inMemory->reloadImage(&error));
  EXPECT_FALSE(error.empty());
}

class Texture2DReload : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.file("t.png").string();
    // Two RGBA pixels in one row. The first is half transparent, so premultiplying visibly changes
    // it; a failed assertion here skips the test body.
    ASSERT_TRUE(rp::Image(2, 1, {200, 100, 50, 128, 1, 2, 3, 255}).savePNG(path_));
    std::optional<rp::Image> image = rp::Image::load(path_);
    ASSERT_TRUE(image);
    texture_ = rp::makeRef<rp::Texture2D>(std::move(*image), path_);
  }

  rptest::TempDir dir_;
  std::string path_;
  rp::RefPtr<rp::Texture2D> texture_;
};

TEST_F(Texture2DReload, ReadsThePixelsAgainPremultipliedWhenAsked) {
  texture_->premultiplyAlpha();
  // Clears the dirty flag, so that the one seen after the reload is not left over from before the
  // upload.
  texture_->markUploaded(3);
  ASSERT_TRUE(texture_->releaseImage());
  EXPECT_FALSE(texture_->hasImage());
  EXPECT_EQ(texture_->getPixelsWide(), 2) << "the size outlives the pixels";

  std::string error;
  ASSERT_TRUE(texture_->reloadImage(&error)) << error;
  EXPECT_TRUE(texture_->isDirty());
  // The file holds straight alpha. The texture has to remember that it was premultiplied and do it
  // again after reading.
  EXPECT_TRUE(texture_->getImage().isPremultiplied());
  const std::uint8_t* first = texture_->getImage().pixelAt(0, 0);
  // 200 * 128 / 255 is 100.4, stored as 100. Alpha itself is not scaled.
  EXPECT_EQ(first[0], 100);
  EXPECT_EQ(first[3], 128);
}

TEST_F(Texture2DReload, GoneOrResizedFileLeavesNoPixels) {
  // Overwrites the file with another size. The texture keeps its 2 x 1, which users may already
  // have built rects on, and refuses the new picture.
  ASSERT_TRUE(rp::Image(3, 3).savePNG(path_));
  std::string error;
  EXPECT_FALSE(texture_->reloadImage(&error));
  EXPECT_EQ(error, path_ + ": size changed from 2x1 to 3x3");
  // The pixels were still loaded before this call, so a failed reload drops them too and does not
  // fall back to the old ones.
  EXPECT_FALSE(texture_->hasImage());

  std::filesystem::remove(path_);
  EXPECT_FALSE(texture_->reloadImage(&error));
  EXPECT_EQ(error, path_ + ": no such file");
}

}  // namespace
