#include <chrono>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "support/ToolRunner.h"

namespace {

namespace fs = std::filesystem;

fs::path solverMap(const std::string& name) { return rptest::testData("tools/solver/" + name + ".tmx"); }

// What the solver said it found.
struct Found {
  int frame = -1;
  int score = 0;
  int frames = 0;
};

Found foundIn(const std::string& out) {
  std::smatch match;
  Found found;
  if (std::regex_search(out, match, std::regex(R"(success at frame (\d+), score (-?\d+), frames (\d+))"))) {
    found = {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
  }
  return found;
}

// The input lines of a script, without its comments.
std::vector<std::string> eventsOf(const fs::path& script) {
  std::vector<std::string> events;
  std::istringstream lines(rptest::readText(script));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] != '#') events.push_back(line);
  }
  return events;
}

// Plays the script on the map at the design size, as a user replays it.
nlohmann::json replay(const rptest::TempDir& dir, const fs::path& map, const fs::path& script, int frames) {
  const fs::path summary = dir.file("replay.json");
  const rptest::RunResult run =
      rptest::runHost({"--headless", "--map", map.string(), "--input", script.string(), "--frames",
                       std::to_string(frames), "--summary", summary.string(), "--data-dir", dir.file("data").string(),
                       "--size", "480x320"});
  EXPECT_EQ(run.status, 0) << run.err;
  return nlohmann::json::parse(rptest::readText(summary));
}

struct Winnable {
  const char* map;
  // The fewest gestures a win takes: the start tap, then a jump where one is needed (and for the
  // shooter, which walks only while its button is held, a walk before it).
  std::size_t leastGestures;
};

class SolveWinnable : public testing::TestWithParam<Winnable> {};

TEST_P(SolveWinnable, FindsAWinThatReplaysToWhatItReports) {
  rptest::TempDir dir;
  const fs::path script = dir.file("won.input");
  const rptest::RunResult run = rptest::runTool(
      {"solve", solverMap(GetParam().map).string(), "--seconds", "120", "--jobs", "3", "--out", script.string()});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const Found found = foundIn(run.out);
  ASSERT_GT(found.frame, 0) << run.out;
  EXPECT_GE(found.frames, found.frame);
  EXPECT_NE(run.out.find("wrote " + script.string()), std::string::npos) << run.out;
  // Each gesture is a finger down and up again.
  EXPECT_GE(eventsOf(script).size(), 2 * GetParam().leastGestures) << rptest::readText(script);

  const nlohmann::json summary = replay(dir, solverMap(GetParam().map), script, found.frames);
  EXPECT_EQ(summary["result"], "success");
  EXPECT_EQ(summary["score"], found.score);
  const nlohmann::json& events = summary["events"];
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["event"], "complete");
  EXPECT_EQ(events.back()["frame"], found.frame);
  for (const auto& event : events) EXPECT_NE(event["event"], "death") << event;
}

INSTANTIATE_TEST_SUITE_P(Maps, SolveWinnable, testing::Values(Winnable{"flat", 1}, Winnable{"gap", 2}, Winnable{"shoot", 3}),
                         [](const testing::TestParamInfo<Winnable>& info) { return std::string(info.param.map); });

std::size_t entriesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(SolveCommand, GivesUpOnAMapThatCannotBeWonWhenItsTimeIsOut) {
  rptest::TempDir dir;
  rptest::TempDir temp;
  const fs::path script = dir.file("never.input");
  const auto started = std::chrono::steady_clock::now();
  const rptest::RunResult run = rptest::runProgram(
      {std::string(RIDGEPLAY_BIN_DIR) + "/ridgeplay-tool", "solve", solverMap("wall").string(), "--seconds", "3",
       "--out", script.string()},
      {"TMPDIR=" + temp.path().string()});
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(run.status, 2) << run.out << run.err;
  EXPECT_NE(run.err.find("no winning input found in 3 s\n"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(script));
  // Runs still going at the deadline are stopped rather than waited for: nowhere near the minute a
  // run of the whole map could take.
  EXPECT_LT(took, 30.0);
  EXPECT_EQ(entriesIn(temp.path()), 0U) << "the runs' temporary folder is left behind";
}

TEST(SolveCommand, AnInterruptStopsTheRunsAndRemovesTheirFiles) {
  rptest::TempDir temp;
  // A long catalogue level, so that the search is still going when the interrupt comes: the wall
  // map's search can run out of gestures to try within the two seconds on a quiet machine.
  const rptest::RunResult run = rptest::runProgram(
      {"timeout", "--preserve-status", "-s", "INT", "2", std::string(RIDGEPLAY_BIN_DIR) + "/ridgeplay-tool", "solve",
       "--level", "10", "--seconds", "120"},
      {"TMPDIR=" + temp.path().string()});
  EXPECT_EQ(run.status, 130) << run.out << run.err;
  EXPECT_NE(run.err.find("stopped\n"), std::string::npos) << run.err;
  EXPECT_EQ(entriesIn(temp.path()), 0U) << "the runs' temporary folder is left behind";
}

TEST(SolveCommand, TheSameSeedGivesTheSameInputWhateverTheNumberOfJobs) {
  rptest::TempDir dir;
  std::vector<std::vector<std::string>> scripts;
  for (const char* jobs : {"2", "4"}) {
    const fs::path script = dir.file(std::string("jobs") + jobs + ".input");
    const rptest::RunResult run = rptest::runTool({"solve", solverMap("gap").string(), "--seed", "7", "--jobs", jobs,
                                                   "--seconds", "120", "--out", script.string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    scripts.push_back(eventsOf(script));
  }
  EXPECT_EQ(scripts[0], scripts[1]);
}

TEST(SolveCommand, RefusesWhatItCannotPlay) {
  rptest::TempDir dir;
  const fs::path broken = dir.write("broken.tmx", "<map version=\"1.8\" width=\"2\" height=\"2\"");
  // Mistakes in the command line end with the command-line parser's own status.
  constexpr int kUsage = -1;
  struct Refusal {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const std::vector<Refusal> refusals = {
      {{"solve", dir.file("missing.tmx").string()}, 1, "missing.tmx: no such map file"},
      {{"solve", broken.string(), "--seconds", "20"}, 1, "broken.tmx"},
      {{"solve"}, kUsage, "MAP or --level"},
      {{"solve", solverMap("flat").string(), "--level", "1"}, kUsage, "excludes"},
      {{"solve", solverMap("flat").string(), "--seconds", "0"}, kUsage, "--seconds"},
  };
  for (const Refusal& refusal : refusals) {
    const rptest::RunResult run = rptest::runTool(refusal.arguments);
    if (refusal.status == kUsage) {
      EXPECT_GT(run.status, 2) << run.out << run.err;
    } else {
      EXPECT_EQ(run.status, refusal.status) << run.out << run.err;
    }
    EXPECT_NE((run.out + run.err).find(refusal.message), std::string::npos) << run.out << run.err;
  }
}

}  // namespace
