/*
 * Runs small apps through the headless host and checks what comes out: the calls the app received,
 * the summary and the pictures written. A recording app notes its calls, frame times and random
 * numbers and paints the frame number into its red channel, so a picture shows which frame it was
 * taken from. Time and random numbers come from the host's fixed clock and seed, so expected
 * values can be computed exactly. Scripts, screenshots and summaries live in a temporary folder
 * that belongs to each test.
 */
#include "host/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "HeadlessOptions.h"
#include "RecordingHostApp.h"
#include "engine/base/Clock.h"
#include "engine/sprites/Image.h"
#include "host/InputScript.h"
#include "host/TestPatternApp.h"
#include "support/TestSupport.h"

namespace {

class HeadlessHostTest : public ::testing::Test {
 protected:
  rp::HostOptions options(int frames) const { return rptest::headlessOptions(directory_, frames, {32, 24}); }

  rptest::TempDir directory_;
};

TEST_F(HeadlessHostTest, RunsTheFramesOnTheFrameClockAndSummarises) {
  rptest::RecordingHostApp app;
  rp::HostOptions run = options(5);
  run.seed = 1234;
  nlohmann::json summary = rp::HeadlessHost(run).run(app);

  EXPECT_EQ(summary["frames"], 5);
  EXPECT_EQ(summary["size"]["width"], 32);
  EXPECT_EQ(summary["size"]["height"], 24);
  EXPECT_EQ(summary["seed"], 1234);
  EXPECT_TRUE(summary["input"].is_null());
  EXPECT_TRUE(summary["screenshots"].empty());
  EXPECT_EQ(summary["app"]["recordedFrames"], 5);
  EXPECT_GE(summary["timings"]["totalMs"].get<double>(), 0.0);
  // Real durations vary from run to run, so only relations that hold on any machine are checked.
  EXPECT_GE(summary["timings"]["frameMaxMs"].get<double>(), summary["timings"]["frameMeanMs"].get<double>());
  EXPECT_FALSE(summary["renderer"].get<std::string>().empty());

  // One entry for each update; the loops below index up to 4, so a shorter run has to stop here.
  ASSERT_EQ(app.frameTimes.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    // Whole microseconds of the fixed clock: frame f sees the start plus f sixtieths.
    EXPECT_NEAR(app.frameTimes[i], rp::HeadlessHost::kClockStartSeconds + (i + 1) / 60.0, 1e-6) << i;
    EXPECT_DOUBLE_EQ(app.frameSteps[i], 1.0 / 60.0);
  }
  // Seeding again here replays the same sequence, so its first number must be the app's first.
  // This holds only if the host seeds with run.seed before the app starts and nothing else draws a
  // number in between.
  srand48(1234);
  EXPECT_EQ(app.randoms[0], lrand48());
  EXPECT_EQ(app.calls.front(), "0:surface 32x24");
  EXPECT_FALSE(rp::Clock::isFrameClock()) << "real time is back after the run";
}

TEST_F(HeadlessHostTest, TheAppsOutcomeJoinsTheTopOfTheSummaryWithoutReplacingTheHostsFacts) {
  rptest::RecordingHostApp app;
  // Two of these keys are new to the summary and two clash with the host's own, which must win: 4
  // frames were run, not 999, and the seed is 0, not 1.
  app.outcomeToReport = {{"result", "success"}, {"score", 7}, {"frames", 999}, {"seed", 1}};
  rp::HostOptions run = options(4);
  run.summary = directory_.file("summary.json").string();
  rp::HeadlessHost(run).run(app);

  // Read back from the file rather than from the return value, so the written summary is what gets
  // checked.
  nlohmann::json summary = nlohmann::json::parse(rptest::readText(run.summary));
  EXPECT_EQ(summary["result"], "success");
  EXPECT_EQ(summary["score"], 7);
  EXPECT_EQ(summary["frames"], 4);
  EXPECT_EQ(summary["seed"], 0);
  EXPECT_EQ(summary["app"], (nlohmann::json{{"recordedFrames", 4}}));
}

TEST_F(HeadlessHostTest, DeliversTheScriptOnItsFramesInDesignCoordinates) {
  // Frame 2 puts a tilt between two touch lines, and frame 3 has two fingers with different
  // phases, to show what is joined into one call and what is not. The event on frame 9 lies past
  // the end of the run.
  auto script = directory_.write("input.txt",
                                 "# two fingers, a tilt and the back key\n"
                                 "2 began 0 100 40\n"
                                 "2 began 1 20 20\n"
                                 "2 tilt 0.5 0 -1\n"
                                 "2 moved 1 22 20\n"
                                 "3 ended 0 100 40\n"
                                 "3 cancelled 1 22 20\n"
                                 "4 back\n"
                                 "9 back\n");
  rptest::RecordingHostApp app;
  rp::HostOptions run = options(4);
  run.inputFile = script.string();
  rptest::LogCapture log;
  nlohmann::json summary = rp::HeadlessHost(run).run(app);

  // Events come before the frame's update, so they carry the number of frames done so far.
  const std::vector<std::string> expected = {
      "0:surface 32x24",
      "1:began 0@50,4 1@10,14",
      "1:tilt 0.5 0 -1",
      "1:moved 1@11,14",
      "2:ended 0@50,4",
      "2:cancelled 1@11,14",
      "3:back",
  };
  // Two fingers that begin together arrive in one call, while ended and cancelled need one each,
  // and the tilt keeps its place before the move. Positions are halved and turned to count from
  // the top of the 24-pixel surface: (100, 40) becomes (50, 24 - 20) = (50, 4).
  EXPECT_EQ(app.calls, expected);
  EXPECT_EQ(summary["input"], script.string());
  // An event that can no longer be delivered is reported in the log and does not fail the run.
  EXPECT_TRUE(log.contains("events up to frame 9, but the run ended after frame 4")) << log.joined();
}

TEST_F(HeadlessHostTest, WritesScreenshotsEveryNFramesAndOfTheLastFrame) {
  rptest::RecordingHostApp app;
  rp::HostOptions run = options(7);
  run.screenshotEvery = 3;
  // Neither folder exists yet, so the host has to create them for the series. It does not do so
  // for a single screenshot, whose missing folder is an error.
  run.screenshotDir = directory_.file("shots/nested").string();
  run.screenshot = directory_.file("last.png").string();
  run.summary = directory_.file("summary.json").string();
  rp::HeadlessHost(run).run(app);

  std::string frame3 = (directory_.path() / "shots/nested/frame-000003.png").string();
  std::string frame6 = (directory_.path() / "shots/nested/frame-000006.png").string();
  nlohmann::json written = nlohmann::json::parse(rptest::readText(run.summary));
  EXPECT_EQ(written["frames"], 7);
  // The order is that of writing: 3 and 6 from the series, then the last frame under its own path.
  EXPECT_EQ(written["screenshots"], (nlohmann::json{frame3, frame6, run.screenshot}));

  const std::pair<std::string, int> shots[] = {{frame3, 3}, {frame6, 6}, {run.screenshot, 7}};
  for (const auto& [path, frame] : shots) {
    std::optional<rp::Image> image = rp::Image::load(path);
    ASSERT_TRUE(image) << path;
    EXPECT_EQ(image->getWidth(), 32);
    EXPECT_EQ(image->getHeight(), 24);
    // The far corner of the 32 × 24 picture, so a drawing that covers only part of the surface is
    // noticed.
    const std::uint8_t* pixel = image->pixelAt(31, 23);
    EXPECT_NEAR(pixel[0], rptest::RecordingHostApp::redOfFrame(frame), 1) << path;
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
  }
  // Frame 7 is not a multiple of 3, so being the last frame does not add it to the series.
  EXPECT_FALSE(std::filesystem::exists(directory_.path() / "shots/nested/frame-000007.png"));
}

// Without drawing only the screenshots' frames are drawn; the pictures and the rest of the summary
// are those of a drawn run.
TEST_F(HeadlessHostTest, WithoutDrawingOnlyTheScreenshotsFramesAreDrawn) {
  // One run set-up; a 0 in finishAfter or every switches that feature off, and drawn lists the
  // frames that must be rendered when drawing is off.
  struct Case {
    const char* name;
    int frames;
    int finishAfter;
    int every;
    bool lastShot;
    std::vector<int> drawn;
  };
  // In the third case frame 6 serves both the series and the last screenshot, yet is drawn once.
  // In the fourth the limit is 100 but the app ends at 5, so the host must find out that a frame
  // is the last before it decides whether to draw it.
  const Case cases[] = {
      {"no screenshots", 7, 0, 0, false, {}},
      {"every 3 and the last", 7, 0, 3, true, {3, 6, 7}},
      {"the last on a frame of the series", 6, 0, 3, true, {3, 6}},
      {"the last of an early finish", 100, 5, 0, true, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each run has a fresh app and its own folder, so the second neither inherits recorded frames
    // nor overwrites the first one's pictures. The pictures are returned as file contents, in the
    // summary's order, for a byte by byte comparison.
    auto runOnce = [&](bool noDraw, const std::string& folder) {
      rptest::RecordingHostApp app;
      app.finishAfter = c.finishAfter;
      rp::HostOptions run = options(c.frames);
      run.noDraw = noDraw;
      if (c.every > 0) {
        run.screenshotEvery = c.every;
        run.screenshotDir = directory_.file(folder).string();
      }
      if (c.lastShot) run.screenshot = directory_.file(folder + "-last.png").string();
      nlohmann::json summary = rp::HeadlessHost(run).run(app);
      std::vector<std::string> shots;
      for (const auto& path : summary["screenshots"]) shots.push_back(rptest::readText(path.get<std::string>()));
      return std::tuple(summary, app.renderedFrames, shots);
    };
    const auto [drawn, drawnFrames, drawnShots] = runOnce(false, "drawn");
    const auto [bare, bareFrames, bareShots] = runOnce(true, "bare");
    EXPECT_EQ(bareFrames, c.drawn);
    EXPECT_EQ(bare["drawing"]["framesDrawn"], c.drawn.size());
    EXPECT_EQ(bare["drawing"]["mode"], "screenshots");
    EXPECT_EQ(bare["drawing"]["renders"], c.drawn.size()) << "the app's drawing() joins the section";
    EXPECT_EQ(drawn["drawing"]["framesDrawn"], drawnFrames.size());
    EXPECT_EQ(drawn["drawing"]["mode"], "every frame");
    EXPECT_EQ(bareShots, drawnShots) << "the same pictures";
    for (const char* key : {"frames", "size", "seed", "input", "renderer", "app"}) EXPECT_EQ(bare[key], drawn[key]) << key;
    // The paths differ by folder, so only their number can be compared; the contents were compared
    // above.
    EXPECT_EQ(bare["screenshots"].size(), drawn["screenshots"].size());
  }
}

TEST_F(HeadlessHostTest, StopsAfterTheFrameTheAppFinishes) {
  rptest::RecordingHostApp app;
  app.finishAfter = 3;
  rp::HostOptions run = options(100);
  run.screenshot = directory_.file("last.png").string();
  nlohmann::json summary = rp::HeadlessHost(run).run(app);
  EXPECT_EQ(summary["frames"], 3);
  std::optional<rp::Image> image = rp::Image::load(run.screenshot);
  ASSERT_TRUE(image);
  // The red of frame 3 shows that the last screenshot follows the real end of the run and not the
  // limit of 100.
  EXPECT_NEAR(image->pixelAt(0, 0)[0], rptest::RecordingHostApp::redOfFrame(3), 1);
}

TEST_F(HeadlessHostTest, TheSameSeedGivesTheSameRun) {
  rptest::RecordingHostApp first;
  rptest::RecordingHostApp second;
  rptest::RecordingHostApp other;
  rp::HostOptions run = options(3);
  run.seed = 99;
  rp::HeadlessHost(run).run(first);
  // The second run in the same process must set the clock and the random numbers back to their
  // start, or its values would carry on from the first run's.
  rp::HeadlessHost(run).run(second);
  run.seed = 100;
  rp::HeadlessHost(run).run(other);
  EXPECT_EQ(first.randoms, second.randoms);
  EXPECT_EQ(first.frameTimes, second.frameTimes);
  EXPECT_NE(first.randoms, other.randoms);
}

TEST_F(HeadlessHostTest, FailuresToSetUpOrWriteAreErrors) {
  rptest::RecordingHostApp app;
  rp::HostOptions badScript = options(2);
  // The script has a frame number but no known event, so it is refused as a whole.
  badScript.inputFile = directory_.write("bad.txt", "1 hop\n").string();
  EXPECT_THROW(rp::HeadlessHost(badScript).run(app), rp::InputScriptError);

  rp::HostOptions badShot = options(2);
  badShot.screenshot = directory_.file("missing/dir/last.png").string();
  EXPECT_THROW(rp::HeadlessHost(badShot).run(app), std::runtime_error);

  rp::HostOptions badSummary = options(2);
  badSummary.summary = directory_.file("missing/dir/summary.json").string();
  EXPECT_THROW(rp::HeadlessHost(badSummary).run(app), std::runtime_error);

  rp::HostOptions badSize = options(2);
  badSize.size = {100000, 10};
  EXPECT_THROW(rp::HeadlessHost(badSize).run(app), std::invalid_argument);
  // Four runs have ended in an exception by now; a frame clock left on would stop real time for
  // the tests that follow.
  EXPECT_FALSE(rp::Clock::isFrameClock());
}

TEST_F(HeadlessHostTest, TheTestPatternShowsItsColourAndTheFingers) {
  // The finger is never lifted, so it still counts as down in the summary and is still drawn in
  // the last frame's picture.
  auto script = directory_.write("input.txt", "1 began 0 8 8\n1 tilt 0.5 0 0\n");
  rp::TestPatternApp app;
  rp::HostOptions run = options(2);
  run.size = {64, 48};
  run.inputFile = script.string();
  run.screenshot = directory_.file("pattern.png").string();
  nlohmann::json summary = rp::HeadlessHost(run).run(app);
  EXPECT_EQ(summary["app"]["touchesBegan"], 1);
  EXPECT_EQ(summary["app"]["fingersDown"], 1);
  EXPECT_EQ(summary["app"]["tilts"], 1);

  std::optional<rp::Image> image = rp::Image::load(run.screenshot);
  ASSERT_TRUE(image);
  // Design (8, 8) is 8 pixels from the bottom left: under the finger the square is white.
  const std::uint8_t* finger = image->pixelAt(8, 48 - 8);
  EXPECT_EQ(finger[0], 255);
  EXPECT_EQ(finger[1], 255);
  EXPECT_EQ(finger[2], 255);
  // The run has two frames and the screenshot shows the last, so the colour is that of frame 2.
  // The top right corner is far from the finger's square, and a difference of 1 allows for
  // rounding to whole bytes.
  std::array<float, 3> background = rp::TestPatternApp::backgroundColor(2);
  const std::uint8_t* corner = image->pixelAt(63, 0);
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_NEAR(corner[channel], std::lround(background[channel] * 255), 1) << channel;
  }
}

}  // namespace
