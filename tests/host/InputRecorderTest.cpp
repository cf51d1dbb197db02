/*
 * Checks that input written down during a run can be played again with the same outcome. The first
 * test sends made-up SDL events through the translator and the recorder to a test app, then reads
 * the file back with rp::InputScript. The last one runs the host program twice, once recording and
 * once replaying that recording, and compares the two summaries.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RecordingHostApp.h"
#include "host/InputRecorder.h"
#include "host/InputScript.h"
#include "host/SdlInputTranslator.h"
#include "support/TestSupport.h"
#include "support/ToolRunner.h"

namespace {

namespace fs = std::filesystem;

SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  // SDL_Event is a union whose members all begin with the type, so this sets the same field as the
  // line above.
  event.button.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event mouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  // Marks the left button as held, which makes the motion a drag.
  event.motion.state = SDL_BUTTON_LMASK;
  return event;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.keysym.sym = code;
  return event;
}

// The window's input path: SDL events through the translator into the recorder, which hands them
// on to the app and writes them down in design points under their frame.
TEST(InputRecorder, WritesTheWindowsInputInDesignPointsUnderItsFrame) {
  rptest::TempDir directory;
  const std::string path = directory.file("recorded.input").string();
  rptest::RecordingHostApp app;
  {
    // The recorder lives in an inner block, so it is destroyed before the file is read back below.
    rp::InputRecorder recorder(app, path, "test");
    rp::SdlInputTranslator input(recorder);
    // A 400x300 window over an 800x600 surface gives two pixels per window unit, so the click at
    // 10,290 reaches the app as 20,580.
    input.setViewSize({400, 300}, {800, 600});
    recorder.onSurfaceSize({800, 600});
    recorder.onFrame(1.0 / 60);
    // One frame has run, yet this event is filed under frame 2: input belongs to the next frame to
    // run, the one that will act on it.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 290));
    recorder.onFrame(1.0 / 60);
    recorder.onFrame(1.0 / 60);
    input.handle(mouseMotion(20, 280));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 20, 280));
    input.handle(key(SDL_KEYDOWN, SDLK_LEFT));
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    // Three frames have run, so the events just handled belong to frame 4.
    EXPECT_EQ(recorder.getFrame(), 4);
  }
  // The app saw the view pixels; the test app's design space is the view flipped and halved.
  EXPECT_EQ(app.calls.front(), "0:surface 800x600");
  EXPECT_EQ(app.calls[1], "1:began 0@20,580");
  const rp::InputScript script = rp::InputScript::load(path);
  ASSERT_EQ(script.eventCount(), 5u);
  const rp::InputScriptEvent& began = script.eventsAt(2).at(0);
  EXPECT_EQ(began.phase, rp::HostTouchPhase::kBegan);
  // Pixel 20,580 lies 20 from the left and 600 - 580 = 20 from the bottom; in design points each
  // is doubled, giving 40,40. The release at 20,280 is pixel 40,560 and so becomes 80,80.
  EXPECT_EQ(began.location, rp::Point(40, 40));
  const std::vector<rp::InputScriptEvent>& last = script.eventsAt(4);
  // Motion, release, tilt and back share one frame, and their order in the file must be the order
  // in which they were handled.
  ASSERT_EQ(last.size(), 4u);
  EXPECT_EQ(last[0].phase, rp::HostTouchPhase::kMoved);
  EXPECT_EQ(last[1].phase, rp::HostTouchPhase::kEnded);
  EXPECT_EQ(last[1].location, rp::Point(80, 80));
  EXPECT_EQ(last[2].kind, rp::InputScriptEvent::Kind::kTilt);
  EXPECT_FLOAT_EQ(last[2].tiltX, -rp::SdlInputTranslator::kTiltPerKey);
  EXPECT_EQ(last[3].kind, rp::InputScriptEvent::Kind::kBack);
  // The recorder's third argument becomes a first line starting with #, which the script parser
  // skips as a comment.
  EXPECT_EQ(rptest::readText(path).rfind("# test\n", 0), 0u);
}

// The folder "missing" is never created, so the file cannot be opened. The constructor throws, and
// the failure shows before any frame is played.
TEST(InputRecorder, AFileThatCannotBeWrittenStopsTheRecording) {
  rptest::RecordingHostApp app;
  rptest::TempDir directory;
  EXPECT_THROW(rp::InputRecorder(app, (directory.path() / "missing" / "x.input").string(), "test"),
               std::runtime_error);
}

// Each run has a data folder named after it, so the second does not start from progress the first
// one stored. The status is checked with EXPECT because ASSERT cannot be used in a function that
// returns a value.
nlohmann::json playHeadless(const rptest::TempDir& directory, const std::string& name, const std::string& input,
                            const std::string& size, const std::vector<std::string>& more = {},
                            const std::string& mode = "--headless") {
  const std::string summary = directory.file(name + ".json").string();
  std::vector<std::string> arguments = {mode, "--level", "1", "--frames", "420", "--size", size,
                                        "--input", input, "--summary", summary,
                                        "--root", rptest::sourceDir().string(),
                                        "--data-dir", directory.file(name + "-data").string()};
  arguments.insert(arguments.end(), more.begin(), more.end());
  const rptest::RunResult run = rptest::runHost(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  return nlohmann::json::parse(rptest::readText(summary));
}

// What the game was given, written down, plays the same game again, at any size, drawn or not.
TEST(InputRecorder, ARecordingReplaysToTheSameSummary) {
  rptest::TempDir directory;
  const std::string played = (rptest::sourceDir() / "tests" / "replays" / "run1-lose.input").string();
  const std::string recording = directory.file("recorded.input").string();
  const nlohmann::json first = playHeadless(directory, "first", played, "480x320", {"--record", recording});
  const nlohmann::json again = playHeadless(directory, "again", recording, "960x640", {}, "--no-draw");
  // Makes sure the game was really lost; otherwise two runs in which nothing happened could also
  // agree.
  EXPECT_EQ(first["result"], "fail");
  // Compares what happened in the game, not the whole summary, since the runs differ in size and
  // in drawing.
  for (const char* member : {"result", "score", "player", "events"}) EXPECT_EQ(first[member], again[member]) << member;
  // The header holds the options a replay needs; the seed is 0 because the run was headless and
  // gave none.
  EXPECT_EQ(rptest::readText(recording).rfind("# ridgeplay recording, replay with --headless --level 1 --seed 0\n", 0),
            0u);
}

}  // namespace
