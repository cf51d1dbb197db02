#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Game/Player.h"
#include "TerrainFixture.h"
#include "support/TestSupport.h"
#include "support/ToolRunner.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The shipped cycling levels, whose riders start on the hills.
class ShippedTerrainTest : public TerrainFixture, public testing::WithParamInterface<const char*> {
 protected:
  ShippedTerrainTest() : TerrainFixture(rptest::sourceDir().string()) {}
};

// Where the island's curve is at `x`, between the two curve vertices around it; -1 off the island.
float curveHeight(const Island& island, float x) {
  const rp::Point* border = island.getBorderVertices();
  for (int i = 0; i + 1 < island.getBorderVertexCount(); ++i) {
    const rp::Point& a = border[i];
    const rp::Point& b = border[i + 1];
    if (x < a.x || x > b.x || b.x <= a.x) continue;
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
  }
  return -1;
}

TEST_P(ShippedTerrainTest, TheRiderStandsOnTheHill) {
  Level& level = load(GetParam());
  ASSERT_NE(level.getTerrain(), nullptr);
  ASSERT_GT(level.getTerrain()->getIslandCount(), 1);
  Player* player = level.getPlayer();
  ASSERT_NE(player, nullptr);
  // Through the first second and a half: it lands on the hill and stays on it, whether it stands
  // or rides on.
  constexpr float kTile = 32;
  for (int frame = 1; frame <= 90; ++frame) {
    level.update(kFrame);
    if (frame % 30 != 0) continue;
    const float x = player->getPositionX();
    const float ground = curveHeight(*level.getTerrain()->getIsland(0), x);
    ASSERT_GT(ground, 0) << "the rider is over the first island at " << x;
    EXPECT_GT(player->getPositionY(), ground) << "not through the hill, frame " << frame;
    EXPECT_LT(player->getPositionY(), ground + 3 * kTile) << "not falling onto it, frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedTerrainTest, testing::Values("cycle1", "cycle2"));

struct TerrainLevel {
  int number;
  const char* name;
  // The player starts on a message trigger: the message is its label over an untextured overlay,
  // one call more than its font's texture.
  bool showsMessage = false;
};

class ShippedTerrainDrawTest : public testing::TestWithParam<TerrainLevel> {};

// The hills cost one draw call per island in view, so a frame of a terrain level stays within two
// calls more than it has textures.
TEST_P(ShippedTerrainDrawTest, TheHillsKeepTheFrameWithinTheDrawCallGoal) {
  rptest::TempDir directory;
  const std::string summaryFile = directory.file("summary.json").string();
  const rptest::RunResult run = rptest::runHost(
      {"--headless", "--level", std::to_string(GetParam().number), "--frames", "120", "--size", "480x320",
       "--summary", summaryFile, "--root", rptest::sourceDir().string(), "--data-dir", directory.file("data").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json summary = nlohmann::json::parse(rptest::readText(summaryFile));
  ASSERT_EQ(summary["level"]["name"], GetParam().name);
  const int drawCalls = summary["drawing"]["drawCalls"];
  const int textures = summary["drawing"]["distinctTextures"];
  EXPECT_LE(drawCalls, textures + 2 + (GetParam().showsMessage ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedTerrainDrawTest,
                         testing::Values(TerrainLevel{3, "cycle1"}, TerrainLevel{8, "racer1", true},
                                         TerrainLevel{12, "cycle2"}, TerrainLevel{17, "racer2"}),
                         [](const testing::TestParamInfo<TerrainLevel>& info) { return std::string(info.param.name); });

}  // namespace
