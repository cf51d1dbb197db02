/*
 * Runs the host program through rptest::runHost on map files and checks its exit status, error
 * output, summary and screenshot. One test plays a valid map to the end, one has the command line
 * refuse a map, and a parameterised suite starts the game on broken content. That suite stores
 * progress with SettingsStore before the run and reads it back from the same folder afterwards, so
 * it notices a failed start that altered those values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ColourCount.h"
#include "engine/io/SettingsStore.h"
#include "engine/sprites/Image.h"
#include "support/TestSupport.h"
#include "support/ToolRunner.h"

namespace {

namespace fs = std::filesystem;

fs::path map(const std::string& name) { return rptest::testData("host/maps/" + name); }

// Progress a player made before the run; none of it is the game's to change on a failed start.
const std::vector<std::pair<std::string, std::string>> kProgress = {
    {"run1", "complete"}, {"jump1", "complete"}, {"currentLevel", "cycle1"}, {"lastResult", "success"}};
constexpr int kMaxScore = 4200;

// Flushes and closes the store before returning, because the program is about to use the same
// folder. The ASSERT needs a function returning void, and on failure it leaves this helper only,
// not the calling test.
void storeProgress(const fs::path& dataDir) {
  rp::SettingsStore store;
  store.setDataDirectory(dataDir.string());
  for (const auto& [key, value] : kProgress) store.setStringForKey(key, value);
  store.setIntegerForKey("maxScore", kMaxScore);
  ASSERT_TRUE(store.flush());
  store.close();
}

// Reads through a new store, so the values are what the run left in the folder. The fallbacks
// "(missing)" and -1 differ from all stored values, so a lost key cannot pass for a kept one.
void expectProgressKept(const fs::path& dataDir) {
  rp::SettingsStore store;
  store.setDataDirectory(dataDir.string());
  for (const auto& [key, value] : kProgress) EXPECT_EQ(store.getStringForKey(key, "(missing)"), value) << key;
  EXPECT_EQ(store.getIntegerForKey("maxScore", -1), kMaxScore);
  store.close();
}

// A content root like the shipped one, except that backgrounds/ is empty.
fs::path rootWithoutBackgrounds(const rptest::TempDir& directory) {
  const fs::path art = directory.path() / "root" / "art";
  fs::create_directories(art / "backgrounds");
  for (const fs::directory_entry& entry : fs::directory_iterator(rptest::sourceDir() / "art")) {
    // The empty backgrounds folder already exists here, so a link of that name could not be
    // created. The other entries are linked, which saves copying the art.
    if (entry.path().filename() != "backgrounds") fs::create_symlink(entry.path(), art / entry.path().filename());
  }
  // The folder above art, since that is what --root expects.
  return art.parent_path();
}

TEST(HostProgram, PlaysAMapFileWithTheFirstLevelsAssets) {
  rptest::TempDir directory;
  const std::string summaryFile = directory.file("summary.json").string();
  const std::string screenshot = directory.file("map.png").string();
  // Relative to the working directory, as a level maker types it.
  const std::string relative = fs::relative(map("valid.tmx"), fs::current_path()).string();
  const rptest::RunResult run =
      rptest::runHost({"--headless", "--map", relative, "--frames", "30", "--size", "480x320", "--seed", "3",
                       "--screenshot", screenshot, "--summary", summaryFile, "--root", rptest::sourceDir().string(),
                       "--data-dir", directory.file("data").string()});
  // Stops the test at once on a failed run, as there might be no summary to parse below.
  ASSERT_EQ(run.status, 0) << run.err;

  const nlohmann::json summary = nlohmann::json::parse(rptest::readText(summaryFile));
  // For a map file the level is an object with the path, and the path is absolute although the
  // argument was relative.
  EXPECT_EQ(summary["level"], (nlohmann::json{{"map", fs::weakly_canonical(map("valid.tmx")).string()}}));
  EXPECT_EQ(summary["result"], "none");
  EXPECT_EQ(summary["score"], 0);
  EXPECT_EQ(summary["frames"], 30);
  EXPECT_EQ(summary["seed"], 3);
  EXPECT_EQ(summary["app"]["sport"], "Run");
  std::optional<rp::Image> image = rp::Image::load(screenshot);
  ASSERT_TRUE(image);
  // A blank picture has a single colour, so a second one is enough to show that something was
  // drawn.
  EXPECT_GT(rptest::ColourCount::of(*image).distinct, 1u) << "level 1's background is drawn";
}

TEST(HostProgram, AMapFileThatIsMissingOrClashesWithALevelStopsTheProgram) {
  const rptest::RunResult missing = rptest::runHost({"--headless", "--map", "/no/such/map.tmx"});
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.err.find("/no/such/map.tmx"), std::string::npos) << missing.err;

  // This map exists, so the clash with --level is the only thing left to refuse.
  const rptest::RunResult both = rptest::runHost({"--headless", "--map", map("valid.tmx").string(), "--level", "2"});
  EXPECT_NE(both.status, 0);
  EXPECT_NE(both.err.find("--level excludes --map"), std::string::npos) << both.err;
}

struct BrokenContent {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* map;
  // True breaks the content root instead of the map, which is then a valid one.
  bool withoutBackgrounds;
  const char* message;
};

class HostProgramContentError : public testing::TestWithParam<BrokenContent> {};

// A content error stops the program with the content assertion's message after the map's path and
// a failing status, before the game writes anything: the player's progress is as it was.
TEST_P(HostProgramContentError, StopsWithTheMessageAndKeepsTheProgress) {
  const BrokenContent& broken = GetParam();
  rptest::TempDir directory;
  const fs::path dataDir = directory.file("data");
  storeProgress(dataDir);
  const fs::path root = broken.withoutBackgrounds ? rootWithoutBackgrounds(directory) : rptest::sourceDir();
  if (broken.withoutBackgrounds) {
    // Guards the case itself: if the shipped art lacked this picture, the message would appear
    // with a complete root too and prove nothing about the emptied folder.
    ASSERT_TRUE(fs::is_regular_file(rptest::sourceDir() / "art/backgrounds/meadow_day.jpg"))
        << "the background the message names is one the shipped art has";
  }
  const fs::path summaryFile = directory.file("summary.json");
  const rptest::RunResult run =
      rptest::runHost({"--headless", "--map", map(broken.map).string(), "--frames", "30", "--size", "480x320",
                       "--summary", summaryFile.string(), "--root", root.string(), "--data-dir", dataDir.string()});

  // Exactly 1, not merely nonzero, so that another kind of abnormal end does not count as a
  // reported content error.
  EXPECT_EQ(run.status, 1);
  const std::string named = "ridgeplay: " + fs::weakly_canonical(map(broken.map)).string() + ": " + broken.message;
  // The added newline pins the end of the message: nothing may follow the assertion's text on its
  // line.
  EXPECT_NE(run.err.find(named + "\n"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(summaryFile));
  expectProgressKept(dataDir);
}

// Four rows pair a broken map with the shipped root; the last pairs a valid map with the root
// whose backgrounds folder is empty.
INSTANTIATE_TEST_SUITE_P(Maps, HostProgramContentError,
                         testing::Values(BrokenContent{"NoSport", "sportMissing.tmx", false,
                                                       "ERROR! No 'sport' property present in map tmx."},
                                         BrokenContent{"NoPlayer", "playerMissing.tmx", false, "Player is null"},
                                         BrokenContent{"TooManyTerrainPoints", "terrain65.tmx", false,
                                                       "ERROR! Too many terrain points in map file."},
                                         // Box2D would stall on it, and the run would end as if it had played.
                                         BrokenContent{"GravityNotANumber", "gravityNan.tmx", false,
                                                       "ERROR! Map property 'gravity' is 'NaN', not a finite number."},
                                         // A map outside the catalogue takes level 1's backgrounds.
                                         BrokenContent{"MissingBackground", "valid.tmx", true,
                                                       "ERROR! Background 'backgrounds/meadow_day.jpg' not found."}),
                         [](const testing::TestParamInfo<BrokenContent>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
