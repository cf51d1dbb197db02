#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Game/Player.h"
#include "TerrainFixture.h"
#include "engine/sprites/Image.h"
#include "render/RendererFixture.h"

namespace {

using rptest::Rgba;

constexpr float kFrame = 1.0f / 60;
// Soil and grass of tests/data/game/terrain's hill texture.
constexpr Rgba kGrass{60, 170, 60, 255};
constexpr Rgba kLightSoil{150, 100, 50, 255};
constexpr Rgba kDarkSoil{90, 50, 20, 255};
// Linear filtering and the JPEG's rounding.
constexpr int kTexelTolerance = 12;

// Levels drawn by our renderer into an offscreen target as large as the window, so that design
// points are pixels.
class TerrainDrawTest : public TerrainFixture {
 protected:
  static constexpr rp::PixelSize kSize{160, 96};

  void SetUp() override {
    TerrainFixture::SetUp();
    context_ = std::make_unique<rp::EglHeadlessContext>();
    rp::resetDefaultGLState();
    ASSERT_TRUE(rp::ShaderCache::shared().loadDefaultShaders());
    rp::Director::shared()->setFrameSize(kSize.width, kSize.height);
    target_ = std::make_unique<rp::RenderTarget>(kSize);
    renderer_ = std::make_unique<rp::Renderer>();
  }

  void TearDown() override {
    renderer_.reset();
    target_.reset();
    rp::ShaderCache::shared().purge();
    rp::GLStateCache::shared().invalidate();
    context_.reset();
    TerrainFixture::TearDown();
  }

  rptest::Frame draw(rp::Node* root) {
    target_->bind();
    renderer_->render(root, target_->size());
    EXPECT_TRUE(rp::checkGLError("terrain frame"));
    return {target_->size(), target_->readPixels()};
  }

  std::unique_ptr<rp::EglHeadlessContext> context_;
  std::unique_ptr<rp::RenderTarget> target_;
  std::unique_ptr<rp::Renderer> renderer_;
};

// tests/data/game/terrain/hill.png is this test's own frame, checked by eye when it was made: run
// the test with RIDGEPLAY_UPDATE_REFERENCES set to write it again.
TEST_F(TerrainDrawTest, TheHillMatchesItsReferenceImage) {
  Level& level = load("hill");
  const rptest::Frame frame = draw(level.getTerrain());
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1) << "one triangle strip";

  // Over the curve nothing, under it the grass band hanging from it, then the soil, whose halves
  // repeat every 32 points.
  EXPECT_EQ(frame.at(80, 40), rptest::kBlack) << "over the valley floor at (80, 16)";
  EXPECT_TRUE(rptest::near(frame.at(48, 74), kGrass, kTexelTolerance)) << frame.at(48, 74);
  EXPECT_TRUE(rptest::near(frame.at(72, 5), kLightSoil, kTexelTolerance)) << frame.at(72, 5);
  EXPECT_TRUE(rptest::near(frame.at(88, 2), kDarkSoil, kTexelTolerance)) << frame.at(88, 2);
  EXPECT_TRUE(rptest::near(frame.at(8 + 128, 3), kLightSoil, kTexelTolerance)) << frame.at(136, 3);

  const std::string reference = rptest::testData("game/terrain/hill.png").string();
  rp::Image image(kSize.width, kSize.height, frame.pixels);
  if (std::getenv("RIDGEPLAY_UPDATE_REFERENCES")) {
    ASSERT_TRUE(image.savePNG(reference));
    GTEST_SKIP() << "wrote " << reference;
  }
  std::string error;
  std::optional<rp::Image> expected = rp::Image::load(reference, &error);
  ASSERT_TRUE(expected) << error;
  ASSERT_EQ(expected->getWidth(), kSize.width);
  ASSERT_EQ(expected->getHeight(), kSize.height);
  // Another rasteriser may round an edge pixel the other way; the picture may not change.
  constexpr int kTolerance = 8;
  int differing = 0;
  for (int y = 0; y < kSize.height; ++y) {
    for (int x = 0; x < kSize.width; ++x) {
      const std::uint8_t* ours = image.pixelAt(x, y);
      const std::uint8_t* theirs = expected->pixelAt(x, y);
      for (int channel = 0; channel < 4; ++channel) {
        if (std::abs(ours[channel] - theirs[channel]) > kTolerance) {
          ++differing;
          break;
        }
      }
    }
  }
  EXPECT_LE(differing, kSize.width * kSize.height / 200) << "pixels off the reference by more than " << kTolerance;
}

TEST_F(TerrainDrawTest, AnIslandOutsideTheViewCostsNoDrawCall) {
  Level& level = load("apart");
  Terrain* terrain = level.getTerrain();
  ASSERT_EQ(terrain->getIslandCount(), 2);
  Island* near = terrain->getIsland(0);
  Island* far = terrain->getIsland(1);
  level.update(kFrame);
  ASSERT_GT(near->getHillVertexCount(), 0);
  ASSERT_GT(far->getHillVertexCount(), 0) << "the last island is built whole";
  rp::Point min;
  rp::Point max;
  level.getViewWindow(min, max);
  ASSERT_LT(max.x, far->getKeyPoint(0).x);
  draw(terrain);
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1) << "only the island in view";
  EXPECT_EQ(renderer_->getLastFrameStats().distinctTextures, 1);

  // At the far end the first island has nothing left to build and the last one is in view.
  level.getPlayer()->getBody()->SetTransform(b2Vec2(far->getKeyPoint(1).x / 32, 4), 0);
  level.update(kFrame);
  EXPECT_EQ(near->getHillVertexCount(), 0);
  level.getViewWindow(min, max);
  ASSERT_GT(max.x, far->getKeyPoint(0).x);
  draw(terrain);
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1);
}

}  // namespace
