/*
 * Checks how command line arguments become host options and how the content root and the data
 * folder are found. The fixture's cases go through parse(), which runs a new rp::HostCommandLine
 * and keeps the options, the exit code and both output streams, so a case can assert on acceptance
 * and refusal alike. with() puts a temporary root and a fixed data folder in front of a case's own
 * arguments. The last tests call parseSize, findRootDirectory and defaultDataDirectory directly,
 * without the parser.
 */
#include "host/HostCommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "host/HostPaths.h"
#include "support/TestSupport.h"

namespace {

// Runs the parser on `arguments` (without the program name), keeping what it printed.
struct Parsed {
  // Empty both when an argument is refused and after --help; exitCode tells the two apart, 0 for
  // help and nonzero for a refusal.
  std::optional<rp::HostOptions> options;
  int exitCode = 0;
  std::string out;
  std::string err;
};

// Takes the vector by value because it adds the program name in front. The pointers in argv refer
// to the strings of `arguments`, so they are gathered only after that insert, which may move the
// strings, and `arguments` must not change again until the parser has returned.
Parsed parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "ridgeplay");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  rp::HostCommandLine commandLine;
  std::ostringstream out;
  std::ostringstream err;
  Parsed parsed;
  parsed.options = commandLine.parse(static_cast<int>(argv.size()), argv.data(), out, err);
  // The exit code is asked of the parser object, so it is read after parse() has run; a new object
  // for each call keeps one case's code out of the next.
  parsed.exitCode = commandLine.exitCode();
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

class HostCommandLineTest : public ::testing::Test {
 protected:
  // The parser refuses a --root folder or an --input file that does not exist, so both are made
  // for real before each case.
  void SetUp() override {
    root_.write("art/.keep", "");
    input_ = root_.write("input.txt", "1 back\n").string();
  }
  // The arguments every case shares, so none depends on where the test binary lives.
  std::vector<std::string> with(std::initializer_list<std::string> arguments) const {
    // The shared arguments come first. A case that brings its own --root therefore gives the
    // option twice, and the bad-values row that does so expects the message to name its own
    // folder, not this one.
    std::vector<std::string> all{"--root", root_.path().string(), "--data-dir", "/tmp/ridgeplay-data"};
    all.insert(all.end(), arguments);
    return all;
  }

  rptest::TempDir root_;
  // Also passed as --map: the parser's cases need a file that exists there, not one that holds a
  // map.
  std::string input_;
};

// Only the shared arguments are given. The frame count stays 0 here, whereas a headless run
// without --frames gets kDefaultHeadlessFrames.
TEST_F(HostCommandLineTest, WindowModeDefaults) {
  Parsed parsed = parse(with({}));
  ASSERT_TRUE(parsed.options) << parsed.err;
  EXPECT_EQ(parsed.exitCode, 0);
  const rp::HostOptions& options = *parsed.options;
  EXPECT_FALSE(options.headless);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(options.size, (rp::PixelSize{960, 640}));
  EXPECT_EQ(options.frames, 0);
  EXPECT_FALSE(options.showFps);
  EXPECT_FALSE(options.demo);
  EXPECT_EQ(options.root, root_.path().string());
  EXPECT_EQ(options.dataDir, "/tmp/ridgeplay-data");
}

// A recording is replayed headless, whose default seed is 0; a window that records keeps to it.
TEST_F(HostCommandLineTest, ARecordingWindowKeepsTheHeadlessSeedUnlessOneIsGiven) {
  Parsed recording = parse(with({"--level", "3", "--record", "run.input"}));
  ASSERT_TRUE(recording.options) << recording.err;
  EXPECT_EQ(recording.options->recordFile, "run.input");
  EXPECT_EQ(recording.options->seed, 0);
  // An explicit --seed wins over the 0 that recording brings.
  Parsed seeded = parse(with({"--record", "run.input", "--seed", "9"}));
  ASSERT_TRUE(seeded.options) << seeded.err;
  EXPECT_EQ(seeded.options->seed, 9);
  // --record is no window option only: a headless run accepts it too, which is how the recorder's
  // replay test makes its file.
  Parsed headless = parse(with({"--headless", "--record", "run.input"}));
  ASSERT_TRUE(headless.options) << headless.err;
  EXPECT_EQ(headless.options->recordFile, "run.input");
}

// The frame count is compared with the parser's own constant, so a new default needs no change
// here. Names that were not given stay empty and the screenshot interval stays 0.
TEST_F(HostCommandLineTest, HeadlessDefaults) {
  Parsed parsed = parse(with({"--headless"}));
  ASSERT_TRUE(parsed.options) << parsed.err;
  EXPECT_TRUE(parsed.options->headless);
  EXPECT_EQ(parsed.options->frames, rp::HostCommandLine::kDefaultHeadlessFrames);
  EXPECT_EQ(parsed.options->seed, 0);
  EXPECT_TRUE(parsed.options->inputFile.empty());
  EXPECT_TRUE(parsed.options->screenshot.empty());
  EXPECT_EQ(parsed.options->screenshotEvery, 0);
  EXPECT_TRUE(parsed.options->summary.empty());
}

// The value -42 shows that a word with a leading dash is taken as the value of --seed and not as
// another option. --screenshot-every and --screenshot-dir come together because either one alone
// is refused.
TEST_F(HostCommandLineTest, EveryHeadlessOption) {
  Parsed parsed = parse(with({"--headless", "--size", "480x320", "--frames", "90", "--input", input_, "--seed",
                              "-42", "--screenshot", "last.png", "--screenshot-every", "30", "--screenshot-dir",
                              "shots", "--summary", "summary.json"}));
  ASSERT_TRUE(parsed.options) << parsed.err;
  const rp::HostOptions& options = *parsed.options;
  EXPECT_EQ(options.size, (rp::PixelSize{480, 320}));
  EXPECT_EQ(options.frames, 90);
  EXPECT_EQ(options.inputFile, input_);
  EXPECT_EQ(options.seed, -42);
  EXPECT_EQ(options.screenshot, "last.png");
  EXPECT_EQ(options.screenshotEvery, 30);
  EXPECT_EQ(options.screenshotDir, "shots");
  EXPECT_EQ(options.summary, "summary.json");
}

// --no-draw implies headless: --input, --screenshot and --summary are refused in a window but pass
// here without --headless being given.
TEST_F(HostCommandLineTest, NoDrawIsAHeadlessRunWithEveryHeadlessOption) {
  Parsed parsed = parse(with({"--no-draw", "--input", input_, "--screenshot", "last.png", "--summary", "s.json"}));
  ASSERT_TRUE(parsed.options) << parsed.err;
  EXPECT_TRUE(parsed.options->noDraw);
  EXPECT_TRUE(parsed.options->headless);
  EXPECT_EQ(parsed.options->frames, rp::HostCommandLine::kDefaultHeadlessFrames);
  EXPECT_EQ(parsed.options->screenshot, "last.png");

  // The implication goes one way only; a plain headless run still draws.
  Parsed drawn = parse(with({"--headless"}));
  ASSERT_TRUE(drawn.options) << drawn.err;
  EXPECT_FALSE(drawn.options->noDraw);
}

TEST_F(HostCommandLineTest, AMapFileBecomesAnAbsolutePath) {
  // Built from the current directory, so the relative path leads to input_ wherever the tests are
  // started.
  const std::string relative = std::filesystem::relative(input_, std::filesystem::current_path()).string();
  Parsed parsed = parse(with({"--headless", "--map", relative}));
  ASSERT_TRUE(parsed.options) << parsed.err;
  // The expected path has its symbolic links resolved as well; comparing with input_ itself could
  // fail where the temporary folder is reached through a link.
  EXPECT_EQ(parsed.options->map, std::filesystem::weakly_canonical(input_).string());
  EXPECT_EQ(parsed.options->level, 0);
  EXPECT_FALSE(parsed.options->watch);
  EXPECT_TRUE(parse(with({})).options->map.empty());

  // --watch needs both a map and a window; the refusals for a missing map and for a headless run
  // are rows of the bad-values table.
  Parsed watched = parse(with({"--map", relative, "--watch"}));
  ASSERT_TRUE(watched.options) << watched.err;
  EXPECT_TRUE(watched.options->watch);
}

TEST_F(HostCommandLineTest, WindowModeTakesFramesSizeSeedAndTheFrameRate) {
  Parsed parsed = parse(with({"--frames", "60", "--size", "1280x720", "--seed", "7", "--show-fps"}));
  ASSERT_TRUE(parsed.options) << parsed.err;
  EXPECT_EQ(parsed.options->frames, 60);
  EXPECT_EQ(parsed.options->size, (rp::PixelSize{1280, 720}));
  EXPECT_EQ(parsed.options->seed, 7);
  EXPECT_TRUE(parsed.options->showFps);
}

TEST_F(HostCommandLineTest, TheDemoRunsInEitherMode) {
  // The first list spells out its type so that the loop can deduce its element type; the second
  // can then be bare braces.
  for (std::initializer_list<std::string> arguments : {std::initializer_list<std::string>{"--demo"},
                                                        {"--headless", "--demo", "--frames", "10"}}) {
    Parsed parsed = parse(with(arguments));
    ASSERT_TRUE(parsed.options) << parsed.err;
    EXPECT_TRUE(parsed.options->demo);
  }
}

TEST_F(HostCommandLineTest, BadValuesStopWithAClearMessage) {
  struct Case {
    // The list only refers to its strings. Filling the array in place makes them live as long as
    // `cases`; a Case copied out of this function would be left with dangling strings.
    std::initializer_list<std::string> arguments;
    // A fragment to be found anywhere in the error output, so the rest of the wording may change
    // freely.
    const char* message;
  };
  // All faults of a size share one message: a missing part, a zero or negative side, a third side,
  // a capital X, a leading blank, and 99999, which is well formed but above the largest side of
  // 16384. An interval of 0 is refused when given, although it is also the value the field has
  // when the option is absent.
  const Case cases[] = {
      {{"--size", "960"}, "must be WxH"},
      {{"--size", "0x640"}, "must be WxH"},
      {{"--size", "960x-640"}, "must be WxH"},
      {{"--size", "960x640x2"}, "must be WxH"},
      {{"--size", "x640"}, "must be WxH"},
      {{"--size", "960X640"}, "must be WxH"},
      {{"--size", "99999x640"}, "must be WxH"},
      {{"--size", " 960x640"}, "must be WxH"},
      {{"--headless", "--frames", "0"}, "--frames"},
      {{"--headless", "--frames", "ten"}, "--frames"},
      {{"--headless", "--seed", "1.5"}, "--seed"},
      {{"--input", "x.txt"}, "--input"},
      {{"--headless", "--input", "/no/such/script.txt"}, "/no/such/script.txt"},
      {{"--screenshot", "x.png"}, "--headless"},
      {{"--summary", "x.json"}, "--headless"},
      {{"--headless", "--screenshot-every", "10"}, "--screenshot-dir"},
      {{"--headless", "--screenshot-dir", "shots"}, "--screenshot-every"},
      {{"--headless", "--screenshot-every", "0", "--screenshot-dir", "shots"}, "--screenshot-every"},
      {{"--headless", "--show-fps"}, "--show-fps"},
      {{"--no-draw", "--show-fps"}, "--show-fps"},
      {{"--root", "/no/such/directory"}, "/no/such/directory"},
      {{"--headless", "--map", "/no/such/map.tmx"}, "/no/such/map.tmx"},
      {{"--headless", "--map", input_, "--level", "2"}, "excludes --map"},
      {{"--map", input_, "--demo"}, "excludes --map"},
      {{"--map", input_, "--test-pattern"}, "excludes --map"},
      {{"--watch"}, "requires --map"},
      {{"--headless", "--map", input_, "--watch"}, "--headless excludes --watch"},
      {{"--no-draw", "--map", input_, "--watch"}, "--no-draw excludes --watch"},
      {{"--record", "x.input", "--demo"}, "--demo"},
      {{"--record", "x.input", "--test-pattern"}, "--test-pattern"},
      {{"--fast"}, "--fast"},
  };
  for (const Case& c : cases) {
    Parsed parsed = parse(with(c.arguments));
    // The row's arguments joined with blanks, since the loop would otherwise not show which row
    // failed.
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_FALSE(parsed.options) << shown;
    EXPECT_NE(parsed.exitCode, 0) << shown;
    EXPECT_NE(parsed.err.find(c.message), std::string::npos) << shown << "\n" << parsed.err;
  }
}

// Runs without the shared arguments, so help must not depend on a root being given. The text is
// looked for in the normal output, and the last item is no option but shows that the script format
// is explained too.
TEST_F(HostCommandLineTest, HelpListsTheOptionsAndExitsWithSuccess) {
  Parsed parsed = parse({"--help"});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 0);
  for (const char* option : {"--headless", "--no-draw", "--size", "--frames", "--input", "--seed", "--screenshot",
                             "--screenshot-every", "--screenshot-dir", "--summary", "--show-fps", "--demo", "--level",
                             "--map", "--watch", "--root", "--data-dir", "Input scripts"}) {
    EXPECT_NE(parsed.out.find(option), std::string::npos) << option;
  }
}

// Leaves out with() because that would pass --root, the very option whose default is checked.
TEST_F(HostCommandLineTest, TheRootDefaultsToTheFolderAboveTheProgramThatHoldsArt) {
  Parsed parsed = parse({"--data-dir", "/tmp/ridgeplay-data"});
  ASSERT_TRUE(parsed.options) << parsed.err;
  // The same search the parser should use gives the expected value, so this case shows only that
  // the parser calls on it; the search rule itself is checked by FindsTheNearestFolderHoldingArt.
  std::filesystem::path expected = rp::findRootDirectory(rp::executableDirectory());
  ASSERT_FALSE(expected.empty()) << "the test program runs from inside the source tree";
  EXPECT_EQ(parsed.options->root, expected.string());
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(parsed.options->root) / "art"));
}

// Sides run from 1 to 16384, with 16385 the first one refused. The whole text must match: a sign,
// an exponent or a trailing blank, which common number parsers would let through, makes the result
// empty.
TEST(HostCommandLineSize, ParsesWxH) {
  EXPECT_EQ(rp::HostCommandLine::parseSize("960x640"), (rp::PixelSize{960, 640}));
  EXPECT_EQ(rp::HostCommandLine::parseSize("1x16384"), (rp::PixelSize{1, 16384}));
  const char* bad[] = {"", "x", "960x", "x640", "960x640 ", "+960x640", "960x16385", "0x0", "9e2x640", "960,640"};
  for (const char* text : bad) EXPECT_FALSE(rp::HostCommandLine::parseSize(text)) << text;
}

TEST(HostPaths, FindsTheNearestFolderHoldingArt) {
  rptest::TempDir directory;
  directory.write("game/art/profiles/App profile.plist", "");
  directory.write("game/build/bin/.keep", "");
  std::filesystem::path game = directory.path() / "game";
  // The search looks at bin, then build, then game, the first to hold an art folder. The next line
  // shows that the starting folder itself counts.
  EXPECT_EQ(rp::findRootDirectory(game / "build" / "bin"), game);
  EXPECT_EQ(rp::findRootDirectory(game), game);
  // A file called art is no data directory.
  directory.write("other/art", "");
  directory.write("other/bin/.keep", "");
  std::filesystem::path found = rp::findRootDirectory(directory.path() / "other" / "bin");
  // Asserts only that `other` is not chosen. The search may go on above the temporary folder,
  // where the outcome depends on the machine, so an empty result cannot be demanded.
  EXPECT_NE(found, directory.path() / "other");
  EXPECT_TRUE(rp::findRootDirectory("").empty());
}

// Both settings come in as arguments, so the cases need not change the process environment. An XDG
// value that is null, empty or relative gives way to the home folder.
TEST(HostPaths, TheDataDirectoryFollowsXdgThenHome) {
  EXPECT_EQ(rp::defaultDataDirectory("/data", "/home/ann"), std::filesystem::path("/data/ridgeplay"));
  EXPECT_EQ(rp::defaultDataDirectory(nullptr, "/home/ann"), std::filesystem::path("/home/ann/.local/share/ridgeplay"));
  EXPECT_EQ(rp::defaultDataDirectory("", "/home/ann"), std::filesystem::path("/home/ann/.local/share/ridgeplay"));
  EXPECT_EQ(rp::defaultDataDirectory("relative/dir", "/home/ann"),
            std::filesystem::path("/home/ann/.local/share/ridgeplay"));
  // With no absolute path to build on the result is empty, and not a folder that would shift with
  // the working directory.
  EXPECT_TRUE(rp::defaultDataDirectory(nullptr, nullptr).empty());
  EXPECT_TRUE(rp::defaultDataDirectory(nullptr, "relative").empty());
}

}  // namespace
