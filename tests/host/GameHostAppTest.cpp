#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "Game/LevelLayer.h"
#include "engine/sprites/Image.h"
#include "game/LevelProbe.h"
#include "game/StartupFixture.h"
#include "host/GameHostApp.h"
#include "host/HeadlessHost.h"
#include "host/HostOptions.h"

namespace {

// The desktop host playing the tiny game of tests/data/game/startup on a 480 × 320 surface, so one
// pixel is one design point: the level "meadow" is a 64 × 48 map whose bottom row is ground, zoomed
// by 0.7 about the window's centre, over the sky background.
class GameHostAppTest : public StartupFixture {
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

  EXPECT_EQ(summary["app"]["name"], "game");
  EXPECT_EQ(summary["app"]["sport"], "Run");
  EXPECT_EQ(summary["level"], (nlohmann::json{{"number", 1}, {"name", "meadow"}}));
  EXPECT_EQ(summary["result"], "none");
  EXPECT_EQ(summary["score"], 0);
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
  EXPECT_EQ(summary["app"]["sport"], "none");
}

class GameHostAppOutcomeTest : public GameHostAppTest, public testing::WithParamInterface<bool> {};

// The game replaces a completed level by a fresh one, so only the first completion counts, with the
// score that level had. The test sets the level's state where play would, since the host only reads it.
TEST_P(GameHostAppOutcomeTest, TheOutcomeKeepsTheFirstCompletedLevelsResultAndScore) {
  const bool success = GetParam();
  const std::string expected = success ? "success" : "fail";
  rp::GameHostApp app;
  EXPECT_EQ(app.outcome(), (nlohmann::json{{"level", nullptr},
                                           {"result", "none"},
                                           {"score", 0},
                                           {"player", nullptr},
                                           {"events", nlohmann::json::array()}}));
  app.onSurfaceSize({480, 320});
  LevelLayer* layer = LevelLayer::Instance();
  LevelProbe::setScore(*layer->getLevel(), 12);
  app.onFrame(1 / 60.0);
  EXPECT_EQ(app.outcome()["result"], "none");
  EXPECT_EQ(app.outcome()["score"], 12);

  LevelProbe::setScore(*layer->getLevel(), 30);
  LevelProbe::setComplete(*layer->getLevel(), true, success);
  app.onFrame(1 / 60.0);
  LevelProbe::setScore(*layer->getLevel(), 35);
  app.onFrame(1 / 60.0);
  EXPECT_EQ(app.outcome()["result"], expected);
  EXPECT_EQ(app.outcome()["score"], 35) << "the completed level still counts while it is loaded";
  const nlohmann::json player = app.outcome()["player"];
  EXPECT_EQ(player["alive"], true);
  EXPECT_EQ(player["state"], "standing");

  layer->loadLevel("");
  app.onFrame(1 / 60.0);
  LevelProbe::setScore(*layer->getLevel(), 3);
  LevelProbe::setComplete(*layer->getLevel(), true, !success);
  app.onFrame(1 / 60.0);
  EXPECT_EQ(app.outcome(), (nlohmann::json{{"level", {{"number", 1}, {"name", "meadow"}}},
                                           {"result", expected},
                                           {"score", 35},
                                           {"player", player},
                                           {"events", nlohmann::json::array()},
                                           {"obstacles", {{"generated", 0}, {"passed", 0}, {"removed", 0}}}}))
      << "the player and events are those of the first completed level too";
  app.onSurfaceDestroyed();
}

INSTANTIATE_TEST_SUITE_P(Results, GameHostAppOutcomeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Success" : "Fail"; });

TEST_F(GameHostAppTest, AMapFilePlaysInsteadOfTheCatalogueAndNamesTheLevel) {
  const std::string map = rptest::testData("game/startup/art/levels/sportJump.tmx").string();
  {
    rp::GameHostApp app(map);
    nlohmann::json summary = rp::HeadlessHost(options(3)).run(app);
    EXPECT_EQ(summary["level"], (nlohmann::json{{"map", map}}));
    EXPECT_EQ(summary["app"]["sport"], "Jump");
    EXPECT_FALSE(summary.contains("obstacles")) << "only an endless level counts obstacles";
  }
  // The override went with the app: the catalogue's level 1 loads again.
  LevelLayer::Instance()->loadLevel("");
  EXPECT_STREQ(LevelLayer::Instance()->getLevel()->getSportName(), "Run");
}

TEST_F(GameHostAppTest, AnEndlessLevelsSummaryCountsItsObstacles) {
  const std::string map = rptest::testData("game/level/art/levels/endless.tmx").string();
  // This app profile has no "obstacles", so the generator keeps the spacing it has.
  const std::int32_t spacing = Level::kObstacleSpacing;
  Level::kObstacleSpacing = 10;
  rp::GameHostApp app(map);
  nlohmann::json summary = rp::HeadlessHost(options(3)).run(app);
  Level::kObstacleSpacing = spacing;

  ASSERT_TRUE(summary.contains("obstacles"));
  const LevelEvents::ObstacleCounts& counts = LevelLayer::Instance()->getLevel()->getEvents().getObstacles();
  EXPECT_GT(counts.generated, 0);
  EXPECT_EQ(summary["obstacles"], (nlohmann::json{{"generated", counts.generated}, {"passed", 0}, {"removed", 0}}))
      << "the player stands at the start, behind every obstacle";
}

}  // namespace
