#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/TestSupport.h"
#include "support/ToolRunner.h"

namespace {

struct TiltCase {
  const char* name;
  const char* script;
  // The shooter's horizontal speed at the end, m/s, and whether it moved right at all.
  float speed;
  bool walked;
};

class ShooterTiltTest : public testing::TestWithParam<TiltCase> {};

// The device's tilt, as the desktop host sends it for the arrow keys, walks the shooter through the
// game layer; without tilt it stands where it starts. The level is "shoot" of tests/data/game/sports,
// whose app profile has no HUD buttons, which would steer instead of the tilt.
TEST_P(ShooterTiltTest, TheTiltOfTheHostWalksTheShooter) {
  const TiltCase& c = GetParam();
  rptest::TempDir directory;
  const std::string input = directory.write("tilt.input", c.script).string();
  const std::string summaryFile = directory.file("summary.json").string();
  const rptest::RunResult run = rptest::runHost(
      {"--headless", "--level", "4", "--frames", "120", "--size", "480x320", "--input", input, "--summary", summaryFile,
       "--root", rptest::testData("game/sports").string(), "--data-dir", directory.file("data").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json summary = nlohmann::json::parse(rptest::readText(summaryFile));
  ASSERT_EQ(summary["app"]["sport"], "Shoot");
  const nlohmann::json& player = summary["player"];
  EXPECT_NEAR(player["velocity"]["x"].get<float>(), c.speed, 1e-4f);
  const float x = player["position"]["x"].get<float>();
  if (c.walked) {
    EXPECT_GT(x, 336 + 100) << "from its start at 336";
  } else {
    EXPECT_NEAR(x, 336, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Tilts, ShooterTiltTest,
                         testing::Values(TiltCase{"none", "", 0, false},
                                         TiltCase{"right", "10 tilt 0.5 0 0\n", 5, true},
                                         TiltCase{"rightThenLevel", "10 tilt 0.5 0 0\n40 tilt 0 0 0\n", 0, true},
                                         TiltCase{"withinTheDeadZone", "10 tilt 0.05 0 0\n", 0, false}),
                         [](const testing::TestParamInfo<TiltCase>& info) { return std::string(info.param.name); });

}  // namespace
