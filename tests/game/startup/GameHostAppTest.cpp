#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "engine/sprites/Image.h"
#include "host/GameHostApp.h"
#include "host/HeadlessHost.h"
#include "host/HostOptions.h"

namespace {

// The desktop host playing the tiny game of tests/data/game/startup on a 480 × 320 surface, so one
// pixel is one design point: the level "meadow" is a 64 × 48 map whose bottom row is ground, zoomed
// by 0.7 about the window's centre, over the sky background.
class GameHostAppTest : public StartupTest {
 protected:
  rp::HostOptions options(int frames) const {
    rp::HostOptions result;
    result.headless = true;
    result.size = {480, 320};
    result.frames = frames;
    result.root = rptest::testData("game/startup").string();
    result.dataDir = data_.path().string();
    result.screenshot = shots_.file("last.png").string();
    return result;
  }

  static void expectColour(const rp::Image& image, int x, int yFromBottom, int r, int g, int b) {
    const std::uint8_t* pixel = image.pixelAt(x, image.getHeight() - 1 - yFromBottom);
    EXPECT_NEAR(pixel[0], r, 4) << x << "," << yFromBottom;
    EXPECT_NEAR(pixel[1], g, 4) << x << "," << yFromBottom;
    EXPECT_NEAR(pixel[2], b, 4) << x << "," << yFromBottom;
  }

  rptest::TempDir shots_;
};

TEST_F(GameHostAppTest, TheFirstSurfaceStartsTheGameAndTheLevelIsDrawn) {
  rp::GameHostApp app;
  const rp::HostOptions run = options(3);
  nlohmann::json summary = rp::HeadlessHost(run).run(app);

  EXPECT_EQ(summary["result"]["app"], "game");
  EXPECT_EQ(summary["result"]["sport"], "Run");
  std::optional<rp::Image> image = rp::Image::load(run.screenshot);
  ASSERT_TRUE(image);
  // The camera keeps the level's lower-left corner at the window's, so the ground row of the map
  // lies at design x 0.7 × (0 … 64), y 0.7 × (0 … 16).
  expectColour(*image, 20, 5, 120, 80, 40);
  expectColour(*image, 90, 54, 90, 160, 230);
  expectColour(*image, 240, 280, 90, 160, 230);
}

TEST_F(GameHostAppTest, TheBackKeyLeavesTheLevelAndEndsTheRun) {
  const auto script = shots_.write("back.txt", "2 back\n");
  rp::GameHostApp app;
  rp::HostOptions run = options(50);
  run.inputFile = script.string();
  nlohmann::json summary = rp::HeadlessHost(run).run(app);

  EXPECT_EQ(summary["frames"], 2);
  EXPECT_EQ(summary["result"]["sport"], "none");
}

}  // namespace
