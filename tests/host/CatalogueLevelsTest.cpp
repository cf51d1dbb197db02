#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "ColourCount.h"
#include "engine/sprites/Image.h"
#include "support/TestSupport.h"
#include "support/ToolRunner.h"

namespace {

struct CatalogueLevel {
  int number;
  const char* name;
  // The "sport" of its map, which picks the player the level is played with.
  const char* sport;
};

// The catalogue of art/ (art/README.md), level by level.
const CatalogueLevel kCatalogue[] = {
    {1, "run1", "Run"},         {2, "jump1", "Jump"},       {3, "cycle1", "Cycle"},   {4, "fly1", "Fly"},
    {5, "canyon", "Shoot"},     {6, "pilot1", "Pilot"},     {7, "warrior1", "Warrior"}, {8, "racer1", "Racer"},
    {9, "ski1", "Ski"},         {10, "run2", "Run"},        {11, "jump2", "Jump"},    {12, "cycle2", "Cycle"},
    {13, "fly2", "Fly"},        {14, "shoot2", "Shoot"},    {15, "pilot2", "Pilot"},  {16, "warrior2", "Warrior"},
    {17, "racer2", "Racer"},    {18, "ski2", "Ski"},
};

constexpr int kFrames = 600;
// The length of tests/data/host/catalogue-play.input, and a little more.
constexpr int kScriptFrames = 300;

class CatalogueLevelsTest : public testing::TestWithParam<CatalogueLevel> {};

// Ten seconds of every shipped level without input, played by the real program as CI and level
// makers run it.
TEST_P(CatalogueLevelsTest, PlaysHeadlessAndDrawsTheLevel) {
  const CatalogueLevel& level = GetParam();
  rptest::TempDir directory;
  const std::string screenshot = directory.file("last.png").string();
  const std::string summaryFile = directory.file("summary.json").string();
  const rptest::RunResult run =
      rptest::runHost({"--headless", "--level", std::to_string(level.number), "--frames", std::to_string(kFrames),
                       "--size", "480x320", "--screenshot", screenshot, "--summary", summaryFile, "--root",
                       rptest::sourceDir().string(), "--data-dir", directory.file("data").string()});
  ASSERT_EQ(run.status, 0) << run.err;

  const nlohmann::json summary = nlohmann::json::parse(rptest::readText(summaryFile));
  EXPECT_EQ(summary["frames"], kFrames);
  EXPECT_EQ(summary["level"], (nlohmann::json{{"number", level.number}, {"name", level.name}}));
  EXPECT_EQ(summary["app"]["sport"], level.sport);
  // Nobody touches the screen: a level may go on or be lost, but one that wins itself is no level.
  EXPECT_NE(summary["result"], "success");
  ASSERT_TRUE(summary["score"].is_number_integer());
  EXPECT_GE(summary["score"].get<int>(), 0);

  std::optional<rp::Image> image = rp::Image::load(screenshot);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getWidth(), 480);
  const rptest::ColourCount colours = rptest::ColourCount::of(*image);
  EXPECT_GT(colours.distinct, 1u);
  EXPECT_LT(colours.commonestShare, 0.9) << "one colour covers the frame";

  // The app profile's HUD is drawn over every level: its walk button, slot 4 ("ll2", 38 points,
  // centred at (59, 20)), shows its orange face left of its white arrow.
  const std::uint8_t* face = image->pixelAt(48, 300);
  EXPECT_GT(face[0], 190);
  EXPECT_GT(face[0] - face[2], 100) << "not the button's orange";
  const std::uint8_t* arrow = image->pixelAt(59, 300);
  EXPECT_EQ(arrow[0] & arrow[1] & arrow[2], 255) << "not the button's white arrow";
}

// The same input played twice, drawn and without drawing: everything the game did is the same, and
// only the timings and the drawing section, which a run without drawing cannot know, differ.
TEST_P(CatalogueLevelsTest, ARunWithoutDrawingSummarisesAsADrawnRun) {
  const CatalogueLevel& level = GetParam();
  rptest::TempDir directory;
  const std::string input = (rptest::sourceDir() / "tests/data/host/catalogue-play.input").string();
  auto play = [&](const char* mode, const std::string& name) {
    const std::string summaryFile = directory.file(name + ".json").string();
    const rptest::RunResult run =
        rptest::runHost({mode, "--level", std::to_string(level.number), "--frames", std::to_string(kScriptFrames),
                         "--size", "480x320", "--input", input, "--seed", "7", "--summary", summaryFile, "--root",
                         rptest::sourceDir().string(), "--data-dir", directory.file(name).string()});
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(rptest::readText(summaryFile));
  };
  nlohmann::json drawn = play("--headless", "drawn");
  nlohmann::json bare = play("--no-draw", "bare");
  // The ski levels are won within the script, and the tap after a win leaves the game: such a run
  // ends early, on a frame that shows no level any more.
  const int framesRun = drawn["frames"];
  EXPECT_EQ(drawn["drawing"]["framesDrawn"], framesRun);
  EXPECT_EQ(bare["drawing"]["framesDrawn"], 0);
  if (framesRun < kScriptFrames) {
    EXPECT_EQ(drawn["result"], "success") << "only a won level is left before the script ends";
  } else {
    EXPECT_GT(drawn["drawing"]["drawCalls"].get<int>(), 0);
    // What the goal of drawing asks: a call for every texture on screen and at most two more.
    EXPECT_LE(drawn["drawing"]["drawCalls"].get<int>(), drawn["drawing"]["distinctTextures"].get<int>() + 2)
        << drawn["drawing"];
  }
  for (nlohmann::json* summary : {&drawn, &bare}) {
    summary->erase("timings");
    summary->erase("drawing");
  }
  EXPECT_EQ(bare, drawn) << "drawn:   " << drawn.dump() << "\nwithout: " << bare.dump();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueLevelsTest, testing::ValuesIn(kCatalogue),
                         [](const testing::TestParamInfo<CatalogueLevel>& info) {
                           char name[32];
                           std::snprintf(name, sizeof name, "Level%02d_%s", info.param.number, info.param.name);
                           return std::string(name);
                         });

}  // namespace
