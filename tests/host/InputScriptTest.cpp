/*
 * Checks the text format of input scripts: which lines are accepted, how their events are grouped
 * by frame, and how errors are worded. Most cases hand text to InputScript::parse along with a
 * name that stands for the file in messages; the last test uses load on real files. Tables of
 * small cases keep one line of script next to the event or the error it must give.
 */
#include "host/InputScript.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

namespace {

using Kind = rp::InputScriptEvent::Kind;
using Phase = rp::HostTouchPhase;

TEST(InputScript, ReadsEveryKindOfLine) {
  struct Case {
    const char* line;
    int frame;
    Kind kind;
    Phase phase;
    int id;
    // For a touch, a and b are the expected x and y and c is unused; for a tilt they are its three
    // axes.
    float a, b, c;
  };
  // In the tilt and back rows the phase and id are fillers that the checks below skip. The last
  // two rows cover spacing and line ends: tabs and repeated blanks separate words, 3e1 reads as
  // 30, a trailing comment is dropped, and so is the carriage return of a Windows line end.
  const Case cases[] = {
      {"1 began 0 240 160", 1, Kind::kTouch, Phase::kBegan, 0, 240, 160, 0},
      {"12 moved 3 10.5 -2.25", 12, Kind::kTouch, Phase::kMoved, 3, 10.5f, -2.25f, 0},
      {"7 ended 0 1 2", 7, Kind::kTouch, Phase::kEnded, 0, 1, 2, 0},
      {"8 cancelled 2 0 0", 8, Kind::kTouch, Phase::kCancelled, 2, 0, 0, 0},
      {"30 tilt 0.25 -0.5 -1", 30, Kind::kTilt, Phase::kBegan, 0, 0.25f, -0.5f, -1},
      {"99 back", 99, Kind::kBack, Phase::kBegan, 0, 0, 0, 0},
      {"\t5\tbegan  1   3e1 4 # the tab and the comment are fine", 5, Kind::kTouch, Phase::kBegan, 1, 30, 4, 0},
      {"6 back\r", 6, Kind::kBack, Phase::kBegan, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    rp::InputScript script = rp::InputScript::parse(c.line, "case");
    ASSERT_EQ(script.eventCount(), 1u) << c.line;
    ASSERT_EQ(script.eventsAt(c.frame).size(), 1u) << c.line;
    const rp::InputScriptEvent& event = script.eventsAt(c.frame)[0];
    EXPECT_EQ(event.kind, c.kind) << c.line;
    EXPECT_EQ(event.line, 1) << c.line;
    if (c.kind == Kind::kTouch) {
      EXPECT_EQ(event.phase, c.phase) << c.line;
      EXPECT_EQ(event.touchId, c.id) << c.line;
      EXPECT_FLOAT_EQ(event.location.x, c.a) << c.line;
      EXPECT_FLOAT_EQ(event.location.y, c.b) << c.line;
    } else if (c.kind == Kind::kTilt) {
      EXPECT_FLOAT_EQ(event.tiltX, c.a) << c.line;
      EXPECT_FLOAT_EQ(event.tiltY, c.b) << c.line;
      EXPECT_FLOAT_EQ(event.tiltZ, c.c) << c.line;
    }
  }
}

TEST(InputScript, GroupsEventsByFrameInFileOrder) {
  rp::InputScript script = rp::InputScript::parse(
      "# a tap and a tilt\n"
      "\n"
      "3 began 0 10 10\n"
      "5 ended 0 10 10\n"
      "3 began 1 20 20\n"
      "   # indented comment\n"
      "3 tilt 0 0 -1\n"
      "4 moved 0 12 10",
      "script.txt");
  EXPECT_EQ(script.eventCount(), 5u);
  // The highest frame number, not the one on the last line, which is 4.
  EXPECT_EQ(script.lastFrame(), 5);
  ASSERT_EQ(script.eventsAt(3).size(), 3u);
  EXPECT_EQ(script.eventsAt(3)[0].touchId, 0);
  EXPECT_EQ(script.eventsAt(3)[1].touchId, 1);
  EXPECT_EQ(script.eventsAt(3)[2].kind, Kind::kTilt);
  // Comments and blank lines give no events but still count as lines, so the number matches what
  // an editor shows.
  EXPECT_EQ(script.eventsAt(3)[2].line, 7);
  EXPECT_EQ(script.eventsAt(4).size(), 1u);
  // Asking for a frame without events, inside the script's range or past its end, gives an empty
  // list.
  EXPECT_TRUE(script.eventsAt(1).empty());
  EXPECT_TRUE(script.eventsAt(6).empty());
}

TEST(InputScript, AnEmptyScriptHasNoFrames) {
  rp::InputScript script = rp::InputScript::parse("# nothing\n\n", "empty");
  EXPECT_EQ(script.eventCount(), 0u);
  // Frames count from 1, so 0 cannot be mistaken for a real last frame.
  EXPECT_EQ(script.lastFrame(), 0);
}

TEST(InputScript, BadLinesNameTheFileTheLineAndTheProblem) {
  struct Case {
    const char* text;
    // Must stand at the very start of the message, while the problem may come anywhere in it.
    const char* where;
    const char* message;
  };
  const Case cases[] = {
      {"0 back", "bad.txt:1: ", "frame '0' is not a whole number from 1"},
      {"-3 back", "bad.txt:1: ", "frame '-3'"},
      {"1.5 back", "bad.txt:1: ", "frame '1.5'"},
      {"x back", "bad.txt:1: ", "frame 'x'"},
      {"4", "bad.txt:1: ", "expected an event after the frame number"},
      {"\n\n2 jump 1 2", "bad.txt:3: ", "unknown event 'jump'"},
      {"2 began 0 10", "bad.txt:1: ", "expected '<frame> began <id> <x> <y>'"},
      {"2 ended 0 10 20 30", "bad.txt:1: ", "expected '<frame> ended <id> <x> <y>'"},
      {"2 began -1 10 20", "bad.txt:1: ", "touch id '-1' is not a whole number from 0"},
      {"2 moved a 10 20", "bad.txt:1: ", "touch id 'a'"},
      {"2 began 0 ten 20", "bad.txt:1: ", "x 'ten' is not a finite number"},
      {"2 began 0 10 nan", "bad.txt:1: ", "y 'nan' is not a finite number"},
      {"2 began 0 10 inf", "bad.txt:1: ", "y 'inf'"},
      {"2 began 0 10 2O", "bad.txt:1: ", "y '2O'"},
      {"2 tilt 0 0", "bad.txt:1: ", "expected '<frame> tilt <x> <y> <z>'"},
      {"2 tilt 0 zero 0", "bad.txt:1: ", "tilt y 'zero'"},
      {"2 back now", "bad.txt:1: ", "expected '<frame> back'"},
      {"1 back\n2 BACK", "bad.txt:2: ", "unknown event 'BACK'"},
  };
  for (const Case& c : cases) {
    // Catches the error by hand because its text is examined. ADD_FAILURE reports a script that
    // was wrongly accepted and lets the loop go on to the next row.
    try {
      rp::InputScript::parse(c.text, "bad.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const rp::InputScriptError& error) {
      std::string message = error.what();
      EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

TEST(InputScript, LoadsAFileAndNamesItInErrors) {
  rptest::TempDir directory;
  auto good = directory.write("good.txt", "2 began 0 1 1\n2 ended 0 1 1\n");
  EXPECT_EQ(rp::InputScript::load(good.string()).eventsAt(2).size(), 2u);

  auto bad = directory.write("bad.txt", "1 back\n1 fly\n");
  try {
    rp::InputScript::load(bad.string());
    ADD_FAILURE() << "accepted a bad file";
  } catch (const rp::InputScriptError& error) {
    // The error carries the path exactly as it was given to load, so the message leads to the
    // file.
    EXPECT_EQ(std::string(error.what()).rfind(bad.string() + ":2: ", 0), 0u) << error.what();
  }

  // file() only names a path here and nothing is written to it. A missing file raises the same
  // exception type as a bad line, so one handler can serve both.
  std::string missing = directory.file("missing.txt").string();
  EXPECT_THROW(rp::InputScript::load(missing), rp::InputScriptError);
}

}  // namespace
