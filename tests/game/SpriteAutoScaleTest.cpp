/*
 * Checks how SpriteAutoScale turns a requested scale into one that fits a picture to the target
 * screen. A uniform setScale() is multiplied on each axis by target size over picture size and by
 * the resolution scale, while a scale given per axis is applied unchanged. The tests write PNG
 * files of known sizes into a temporary root, set GameEngine's static screen values and then
 * create sprites, in that order, because a sprite takes its target size when it is made. The
 * closing tests cover GameEngine's default values and its file naming.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "Game/GameEngine.h"
#include "Game/SpriteAutoScale.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprites/TextureCache.h"
#include "support/TestSupport.h"

namespace {

// Images in a temporary resource root, and the screen constants put back afterwards.
class SpriteAutoScaleTest : public testing::Test {
 protected:
  void SetUp() override {
    rp::Director::shared()->reset();
    savedRoot_ = rp::FileUtils::shared().getRootDirectory();
    savedResources_ = rp::FileUtils::shared().getResourceDirectory();
    rp::FileUtils::shared().setRootDirectory(dir_.path().string());
    rp::FileUtils::shared().setResourceDirectory("");
  }

  void TearDown() override {
    // Sprites waiting in the pool are released first, so they no longer hold their textures when
    // the cache is emptied.
    rp::AutoreleasePool::shared().drain();
    rp::TextureCache::shared().removeAllTextures();
    rp::FileUtils::shared().setRootDirectory(savedRoot_);
    rp::FileUtils::shared().setResourceDirectory(savedResources_);
    // These are statics shared by the whole test program; left changed, they would upset later
    // tests such as the one that expects a target of 480 × 320.
    GameEngine::kTargetScreenSize = savedTarget_;
    GameEngine::kResolutionScale = savedResolution_;
    rp::Director::shared()->reset();
  }

  // Writes a PNG of the given size into the temporary root and returns its name. The size is part
  // of the name, so pictures of different sizes in one test do not overwrite each other.
  std::string image(int width, int height) const {
    std::string name = "background" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    EXPECT_TRUE(rp::Image(width, height).savePNG(dir_.file(name).string()));
    return name;
  }

  rptest::TempDir dir_;

 private:
  std::string savedRoot_;
  std::string savedResources_;
  // Initialised when the fixture is constructed, which comes before the test body can change the
  // statics.
  rp::Size savedTarget_ = GameEngine::kTargetScreenSize;
  rp::Size savedResolution_ = GameEngine::kResolutionScale;
};

struct FitCase {
  const char* name;
  rp::Size image;
  rp::Size target;
  rp::Size resolution;
  // The scale expected on each axis after creation: target / image × resolution. A 400 × 400
  // picture on 480 × 320 gives 480 / 400 = 1.2 and 320 / 400 = 0.8, so the picture is stretched
  // and its aspect is not kept.
  rp::Point scale;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

const FitCase kFitCases[] = {
    {"ExactFit", {480, 320}, {480, 320}, {1, 1}, {1, 1}},
    {"HalfSizeImage", {240, 160}, {480, 320}, {1, 1}, {2, 2}},
    {"OtherAspect", {400, 400}, {480, 320}, {1, 1}, {1.2f, 0.8f}},
    // A 1280 x 720 screen: the design screen is 568.9 points wide.
    {"WideScreen", {480, 320}, {480, 320}, {1.185f, 1}, {1.185f, 1}},
    {"DoubleSize", {480, 320}, {960, 640}, {1, 1}, {2, 2}},
    {"DoubleSizeWide", {960, 640}, {960, 640}, {1.185f, 1}, {1.185f, 1}},
};

class SpriteAutoScaleFit : public SpriteAutoScaleTest, public testing::WithParamInterface<FitCase> {};

}  // namespace

TEST_P(SpriteAutoScaleFit, FillsTheDesignScreenStretchedByTheResolutionScale) {
  const FitCase& c = GetParam();
  // Both statics have to be set before create(), which already applies the fitted scale.
  GameEngine::kTargetScreenSize = c.target;
  GameEngine::kResolutionScale = c.resolution;
  const std::string file = image(static_cast<int>(c.image.width), static_cast<int>(c.image.height));
  SpriteAutoScale* sprite = SpriteAutoScale::create(file);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTargetSize(), c.target);
  // The content size stays that of the picture; the fit shows in the scale alone.
  EXPECT_EQ(sprite->getContentSize(), c.image);
  EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale.x);
  EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale.y);
}

// The generator's names become part of the test names, so they have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, SpriteAutoScaleFit, testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The picture is half as wide as the target and just as high, so the fit is 2 × 1. With the
// resolution scale, setScale(0.5) gives 0.5 × 2 × 1.5 = 1.5 across and 0.5 up.
TEST_F(SpriteAutoScaleTest, TheUniformScaleIsFittedAndAPerAxisScaleIsTakenAsItIs) {
  GameEngine::kResolutionScale = {1.5f, 1};
  SpriteAutoScale* sprite = SpriteAutoScale::create(image(240, 320));
  ASSERT_NE(sprite, nullptr);
  sprite->setScale(0.5f);
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f * 2 * 1.5f);
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.5f);
  rp::Node* asNode = sprite;
  asNode->setScale(1);
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 2 * 1.5f) << "the override holds through a node pointer";
  sprite->setScale(2, 3);
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 2);
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 3);
}

// A 1280 x 720 screen: a fitted scale copied per axis to a sprite of the same picture gives it the
// same size, where fitting it again would shrink it to 59 % x 50 % of the screen.
TEST_F(SpriteAutoScaleTest, AFittedScaleCopiedToAnotherSpriteGivesTheSameSize) {
  GameEngine::kResolutionScale = {568.889f / 480, 1};
  const std::string file = image(960, 640);
  SpriteAutoScale* first = SpriteAutoScale::create(file);
  SpriteAutoScale* second = SpriteAutoScale::create(file);
  ASSERT_TRUE(first && second);
  // The fit across is 480 / 960 × 1.185 = 0.593, so the scale becomes 0.593 / 0.7 = 0.846, and 960
  // points of picture end up about 812.7 wide.
  first->setScale(1 / 0.7f);
  second->setScale(first->getScaleX(), first->getScaleY());
  EXPECT_FLOAT_EQ(second->getScaleX(), first->getScaleX());
  EXPECT_FLOAT_EQ(second->getScaleY(), first->getScaleY());
  EXPECT_FLOAT_EQ(second->getScaleX() * 960, 568.889f / 0.7f);
}

TEST_F(SpriteAutoScaleTest, ReadsTheTargetSizeWhenItIsMade) {
  SpriteAutoScale* early = SpriteAutoScale::create(image(480, 320));
  ASSERT_NE(early, nullptr);
  GameEngine::kTargetScreenSize = {960, 640};
  // Scaling again after the change shows that the fit uses the size stored in the sprite and not
  // the current static.
  early->setScale(1);
  EXPECT_FLOAT_EQ(early->getScaleX(), 1) << "made before the doubling, it keeps fitting 480 x 320";
  SpriteAutoScale* late = SpriteAutoScale::create(image(480, 320));
  ASSERT_NE(late, nullptr);
  EXPECT_FLOAT_EQ(late->getScaleX(), 2);
}

// A target of 0 leaves the width unfitted, so it gets 2 × 1.25 = 2.5. The height is fitted from 50
// to 100 points, a factor of 2, which makes 2 × 2 = 4.
TEST_F(SpriteAutoScaleTest, AnAxisWithoutATargetOnlyTakesTheResolutionScale) {
  GameEngine::kResolutionScale = {1.25f, 1};
  auto sprite = rp::makeRef<SpriteAutoScale>(0, 100);
  ASSERT_TRUE(sprite->initWithFile(image(50, 50)));
  sprite->setScale(2);
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 2 * 1.25f);
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 4);

  // This one has targets on both axes but no content size to divide them by, so the fit is left
  // out and the resolution scale remains.
  auto empty = rp::makeRef<SpriteAutoScale>(480, 320);
  ASSERT_TRUE(empty->init());
  empty->setScale(1);
  EXPECT_FLOAT_EQ(empty->getScaleX(), 1.25f) << "a sprite without a picture has nothing to fit";
  EXPECT_FLOAT_EQ(empty->getScaleY(), 1);
}

TEST_F(SpriteAutoScaleTest, AMissingImageGivesNull) {
  rptest::LogCapture log;
  EXPECT_EQ(SpriteAutoScale::create("backgrounds/missing.jpg"), nullptr);
  EXPECT_TRUE(log.contains("missing.jpg")) << log.joined();
}

// Reads the statics without a fixture, so it depends on earlier tests having put them back.
TEST(GameEngineScreen, StartsAtTheDesignSizeOfTheGame) {
  EXPECT_EQ(GameEngine::getTargetScreenSize(), rp::Size(480, 320));
  EXPECT_EQ(GameEngine::getResolutionScale(), rp::Size(1, 1));
  EXPECT_FLOAT_EQ(GameEngine::getPixelsPerMeter(), 32);
}

TEST(GameEngineFiles, SetsTheResourceDirectoryAndNamesFilesByTheirLastComponent) {
  const std::string saved = rp::FileUtils::shared().getResourceDirectory();
  GameEngine::setResourceDir();
  EXPECT_EQ(rp::FileUtils::shared().getResourceDirectory(), "art");
  rp::FileUtils::shared().setResourceDirectory(saved);

  // The name runs from after the last slash to the last dot behind it. A dot in a directory, as in
  // "a.b/c", does not count, "x.tar.gz" loses just its final extension, and a path ending in a
  // slash gives an empty name.
  EXPECT_EQ(GameEngine::filenameFromPath("levels/level12.tmx"), "level12");
  EXPECT_EQ(GameEngine::filenameFromPath("a.b/c"), "c");
  EXPECT_EQ(GameEngine::filenameFromPath("x.tar.gz"), "x.tar");
  EXPECT_EQ(GameEngine::filenameFromPath("dir/"), "");
}
