/*
 * Runs the tool's check command on content folders and compares its output line by line. The good
 * cases use the shipped art and a tiny tree of test data; the bad ones copy the tiny tree, damage
 * the copy and expect an exact list of problems. A Fault pairs the damage with the lines it must
 * cause, and a FaultCase strings faults together, so a single test body serves them all. That body
 * applies the damage, runs the check, then compares each line and the closing summary.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sprites/Image.h"
#include "support/TestSupport.h"
#include "support/ToolRunner.h"

namespace {

namespace fs = std::filesystem;

rptest::RunResult runCheck(const std::string& folder) { return rptest::runTool({"check", folder}); }

// A newline at the end adds no empty last line: "a\nb\n" gives two lines. The tests that count
// lines rely on it.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

fs::path tinyArt() { return rptest::testData("check/art"); }

std::size_t filesIn(const fs::path& folder) {
  std::size_t count = 0;
  // Folders are walked but not counted, so the number can be compared with the file count the
  // check prints.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) count += entry.is_regular_file() ? 1 : 0;
  return count;
}

// A copy of the tiny tree under a folder name other than "art", to be broken.
class CopiedArt {
 public:
  // temp_ is already built when the constructor body runs, so folder() can be used here. The copy
  // goes away with the object.
  CopiedArt() { fs::copy(tinyArt(), folder(), fs::copy_options::recursive); }
  fs::path folder() const { return temp_.file("content"); }
  fs::path file(const std::string& name) const { return folder() / name; }

 private:
  rptest::TempDir temp_;
};

using Breakage = std::function<void(const CopiedArt&)>;

Breakage removeFile(const std::string& name) {
  // A failed ASSERT only leaves this function, not the test that called it: the failure is
  // recorded and the check still runs.
  return [name](const CopiedArt& art) { ASSERT_TRUE(fs::remove(art.file(name))) << name; };
}

Breakage replaceText(const std::string& name, const std::string& from, const std::string& to) {
  // The strings are captured by value because the function is kept in a constant and runs long
  // after replaceText has returned.
  return [=](const CopiedArt& art) {
    std::string text = rptest::readText(art.file(name));
    ASSERT_NE(text.find(from), std::string::npos) << name << " has no " << from;
    // Each search starts after the inserted text. A replacement that contains `from`, as the one
    // adding the gravity property does, would otherwise be found again without end.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the check starts.
    std::ofstream(art.file(name), std::ios::binary | std::ios::trunc) << text;
  };
}

Breakage writeFile(const std::string& name, const std::string& contents) {
  return [=](const CopiedArt& art) { std::ofstream(art.file(name), std::ios::binary) << contents; };
}

Breakage truncateToHalf(const std::string& name) {
  // Cuts the end off and keeps the start, so the file still looks like its type and fails only
  // when it is read further.
  return [name](const CopiedArt& art) { fs::resize_file(art.file(name), fs::file_size(art.file(name)) / 2); };
}

Breakage copyOver(const std::string& from, const std::string& to) {
  // Without overwrite_existing the copy would fail, since the target may already be part of the
  // tree.
  return
      [=](const CopiedArt& art) { fs::copy_file(art.file(from), art.file(to), fs::copy_options::overwrite_existing); };
}

// One output line: the whole line, or when `prefix` is set only its start, for messages that the
// engine's loaders word.
struct Expected {
  // The file the problem belongs to. It is not compared by itself but counted, for the number of
  // files in the summary.
  std::string file;
  std::string line;
  bool prefix = false;
};

// `lines` must stand in the order the check prints them, because the test compares by position.
struct Fault {
  Breakage breakage;
  std::vector<Expected> lines;
};

// These two strings have to stay above the faults, which read them while being built: constants of
// one source file are initialized from top to bottom.
const std::string kApp = "profiles/App profile.plist";
const std::string kHero = "profiles/Hero profile.plist";

// One removal gives two problems, the sheet that is named and the frame that came from it. Both
// belong to the profile, so the summary counts 2 problems in 1 file.
const Fault kMissingSheet{removeFile("sprites/hero.plist"),
                          {{kHero, kHero + ": names the missing sprite sheet 'sprites/hero.plist'"},
                           {kHero, kHero + ": Missing sprite frame 'hero_idle.png' in resources or spritesheets"}}};
const Fault kMissingFrame{replaceText(kHero, "<string>hero_idle.png</string>", "<string>hero_jump.png</string>"),
                          {{kHero, kHero + ": Missing sprite frame 'hero_jump.png' in resources or spritesheets"}}};
// The frame's right edge moves from 12 to 14. The sheet's own complaint comes first, then that of
// the profile that wanted the frame, so two files are counted.
const Fault kSkippedFrame{replaceText("sprites/hero.plist", "{{8,0},{4,4}}", "{{10,0},{4,4}}"),
                          {{"sprites/hero.plist", "sprites/hero.plist: frame 'hero_run1.png' skipped: ", true},
                           {kHero, kHero + ": Missing sprite frame 'hero_run1.png' in resources or spritesheets"}}};
// The game empties the frame cache between levels, so frames of a sheet that another profile loaded
// may be gone when this one loads.
const Fault kFramesOfAnotherProfilesSheet{
    writeFile(
        "profiles/Thief profile.plist",
        "<plist><dict><key>sprites</key><dict><key>idle</key><string>hero_idle.png</string></dict></dict></plist>"),
    {{"profiles/Thief profile.plist",
      "profiles/Thief profile.plist: Missing sprite frame 'hero_idle.png' in resources or spritesheets"}}};
// The message gives both the key in the profile and the path, so both are compared.
const Fault kMissingSound{removeFile("sounds/jump.wav"),
                          {{kHero, kHero + ": sound 'jump' names the missing sound 'sounds/jump.wav'"}}};
const Fault kMissingMap{replaceText(kApp, "<string>one</string>", "<string>nomap</string>"),
                        {{kApp, kApp + ": level 1 names the missing map 'levels/nomap.tmx'"}}};
// Only the start of the line is fixed, because the rest is the map reader's own wording.
const Fault kBrokenMap{truncateToHalf("levels/one.tmx"), {{"levels/one.tmx", "levels/one.tmx:", true}}};
const Fault kMissingTilesetImage{removeFile("levels/tiles.png"),
                                 {{"levels/one.tmx", "levels/one.tmx: tileset 'tiles': levels/tiles.png: ", true}}};
// "OggS" opens each page of an Ogg stream. Changing the case of one letter hides the type and
// leaves the file's length as it was.
const Fault kNotASound{replaceText("sounds/tune.ogg", "OggS", "Oggs"),
                       {{"sounds/tune.ogg", "sounds/tune.ogg: is not a WAV, Ogg or MP3 file"}}};
// The damaged picture is still there and still named correctly, so this is found only if the check
// reads images instead of looking for their files.
const Fault kTruncatedBackground{truncateToHalf("backgrounds/glow.jpg"),
                                 {{"backgrounds/glow.jpg", "backgrounds/glow.jpg: ", true}}};
// The message lists the names that were tried, in order, so the order is part of what is compared.
const Fault kNoBackgroundFrame{
    removeFile("backgrounds/sky0.jpg"),
    {{kApp, kApp + ": level 1 names the background 'backgrounds/dusk.jpg', but no file of 'backgrounds/sky0.jpg', "
                   "'backgrounds/dusk.jpg', 'backgrounds/dusk.png' exists"}}};
// The picture copied over is 12 x 8. Its height is a power of two and its width is not, so one bad
// side must be enough.
const Fault kTerrainNotPowerOfTwo{
    copyOver("backgrounds/glow.jpg", "terrain/hills.jpg"),
    {{"terrain/hills.jpg",
      "terrain/hills.jpg: is 12 x 8 pixels; a terrain texture repeats, so both sides must be powers of two"}}};
const Fault kMissingHudImage{removeFile("hud/bar.png"),
                             {{kApp, kApp + ": \"hud\" entry 'bar' names the missing image 'hud/bar.png'"}}};
const Fault kMissingPlayerProfile{
    replaceText(kApp, "<string>Hero</string>", "<string>Ghost</string>"),
    {{kApp, kApp + ": \"player\" names the missing profile 'profiles/Ghost profile.plist'"}}};
// The problem is filed under the font that names the page, not under the missing image.
const Fault kMissingFontPage{
    removeFile("fonts/Haet96_0.png"),
    {{"fonts/Haet96.fnt", "fonts/Haet96.fnt: names the missing page image 'fonts/Haet96_0.png'"}}};
// No content file names this image in the message, so the problem is filed under the image itself.
const Fault kMissingCodeImage{
    removeFile("sprites/iceBlock.png"),
    {{"sprites/iceBlock.png", "sprites/iceBlock.png: is missing; the game loads this image by its name"}}};

// One pixel past the limit in width alone, which also shows that 2048 is tested for each side and
// not for the area.
const Fault kTextureTooLarge{
    [](const CopiedArt& art) { ASSERT_TRUE(rp::Image(2049, 4).savePNG(art.file("sprites/hero.png").string())); },
    {{"sprites/hero.png", "sprites/hero.png: is 2049 x 4 pixels; the phones the game runs on take textures of at "
                          "most 2048 x 2048"}}};
// The check builds each level as the game does, so it refuses the maps the game refuses.
const Fault kNoPlayer{
    replaceText("levels/one.tmx", "  <object id=\"1\" type=\"Player\" x=\"4\" y=\"0\" width=\"4\" height=\"4\"/>\n", ""),
    {{"levels/one.tmx", "levels/one.tmx: Player is null"}}};
// The property is still there with a value that is not a known sport, and the level must be
// refused all the same.
const Fault kUnknownSport{replaceText("levels/one.tmx", "value=\"Run\"", "value=\"Hockey\""),
                          {{"levels/one.tmx", "levels/one.tmx: ERROR! No 'sport' property present in map tmx."}}};
// Number parsers commonly accept "inf", so the value must be refused for not being finite rather
// than for failing to parse.
const Fault kGravityNotANumber{
    replaceText("levels/one.tmx", "  <property name=\"sport\" value=\"Run\"/>\n",
                "  <property name=\"sport\" value=\"Run\"/>\n  <property name=\"gravity\" value=\"inf\"/>\n"),
    {{"levels/one.tmx", "levels/one.tmx: ERROR! Map property 'gravity' is 'inf', not a finite number."}}};

struct FaultCase {
  const char* name;
  std::vector<Fault> faults;
};

// GoogleTest finds this by the type's namespace and prints the case name in reports instead of the
// raw bytes of the struct.
void PrintTo(const FaultCase& faultCase, std::ostream* out) { *out << faultCase.name; }

// 1 gives "1 file"; 0 and 2 give "0 files" and "2 files".
std::string plural(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

class CheckCommandFaults : public ::testing::TestWithParam<FaultCase> {};

}  // namespace

TEST(CheckCommand, TheShippedArtLoads) {
  rptest::RunResult run = runCheck((rptest::sourceDir() / "art").string());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines = linesOf(run.out);
  // A single line means the summary alone, so a warning about the shipped art fails the test too.
  ASSERT_EQ(lines.size(), 1u) << run.out;
  EXPECT_TRUE(lines[0].starts_with("check: all content loads (")) << lines[0];
}

// Every file of the tiny tree is one the game loads, so the count shows that the check reached each.
TEST(CheckCommand, TheTinyTreeLoadsAndEveryFileIsChecked) {
  CopiedArt art;
  // The slash at the end checks that a folder written that way is accepted.
  rptest::RunResult run = runCheck(art.folder().string() + "/");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.err, "");
  // The files are counted in the original tree, not in the copy the check ran on.
  EXPECT_EQ(run.out, "check: all content loads (" + plural(filesIn(tinyArt()), "file") + ")\n");
}

// Building the levels reads the current level from a settings store: one of the check's own, never
// the player's.
TEST(CheckCommand, TheLevelsAreBuiltWithoutThePlayersSettingsStore) {
  CopiedArt art;
  // Starts empty, and both variables below point into it, so anything saved in the usual places
  // would be counted at the end.
  rptest::TempDir home;
  rptest::RunResult run = rptest::runProgram(
      {(fs::path(RIDGEPLAY_BIN_DIR) / "ridgeplay-tool").string(), "check", art.folder().string()},
      {"HOME=" + home.path().string(), "XDG_DATA_HOME=" + home.file("data").string()});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // Only regular files count; an empty folder would not fail this.
  EXPECT_EQ(filesIn(home.path()), 0u) << "nothing is written under the player's home";
}

// A typed property whose text is not of its type is not an error of the game, but the value the
// game reads is not the one meant: each gets a warning with its line, and the check still passes.
TEST(CheckCommand, TypedPropertiesThatDoNotParseAsTheirTypeAreWarnedAbout) {
  CopiedArt art;
  replaceText("levels/one.tmx", "   <property name=\"terrain\" value=\"1\"/>\n",
              "   <property name=\"terrain\" value=\"1\"/>\n"
              "   <property name=\"speed\" type=\"int\" value=\"abc\"/>\n"
              "   <property name=\"fast\" type=\"bool\" value=\"maybe\"/>\n"
              "   <property name=\"weight\" type=\"float\" value=\"1.5\"/>\n"
              "   <property name=\"count\" type=\"int\" value=\"-3\"/>\n"
              "   <property name=\"solid\" type=\"bool\" value=\"true\"/>\n")(art);
  rptest::RunResult run = runCheck(art.folder().string());
  EXPECT_EQ(run.status, 0) << run.out;
  const std::vector<std::string> lines = linesOf(run.out);
  // Two warnings and the summary, which is still the success message.
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0], "levels/one.tmx:11: warning: property 'speed' of type int has the value 'abc', which is not an int");
  EXPECT_EQ(lines[1], "levels/one.tmx:12: warning: property 'fast' of type bool has the value 'maybe', which is not a bool");
  EXPECT_TRUE(lines[2].starts_with("check: all content loads (")) << lines[2];
  EXPECT_TRUE(lines[2].ends_with("), 2 warnings")) << lines[2];
}

TEST(CheckCommand, AFolderThatIsNotThereIsRefused) {
  rptest::TempDir dir;
  rptest::RunResult run = runCheck(dir.file("absent").string());
  EXPECT_EQ(run.status, 1);
  // A wrong argument is reported on the error stream, unlike problems in the content, which go to
  // the output.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "ridgeplay-tool check: " + dir.file("absent").string() + " is not a content folder\n");
}

// Problems are listed in the order the check meets them: profiles by name, then the catalogue level
// by level, the HUD and the profiles the app names, then the files the code names.
TEST_P(CheckCommandFaults, ListsEachProblemWithItsFile) {
  CopiedArt art;
  std::vector<Expected> expected;
  for (const Fault& fault : GetParam().faults) {
    // The breakages pile up in one copy, so faults used together must not touch the same text or
    // undo each other.
    fault.breakage(art);
    expected.insert(expected.end(), fault.lines.begin(), fault.lines.end());
  }
  rptest::RunResult run = runCheck(art.folder().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines = linesOf(run.out);
  // The extra line is the summary. This has to be an ASSERT, as the loop below indexes `lines` up
  // to the expected count.
  ASSERT_EQ(lines.size(), expected.size() + 1) << run.out;
  // A set, so that a file with several problems counts once. SeveralAtOnce has five problems, two
  // of them in the hero profile, and expects "5 problems in 4 files".
  std::set<std::string> files;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    files.insert(expected[i].file);
    if (expected[i].prefix) {
      EXPECT_TRUE(lines[i].starts_with(expected[i].line)) << lines[i];
    } else {
      EXPECT_EQ(lines[i], expected[i].line);
    }
  }
  EXPECT_EQ(lines.back(), "check: " + plural(expected.size(), "problem") + " in " + plural(files.size(), "file"));
}

// A new fault needs its constant above and a case here, whose name may hold only letters and
// digits to be usable as a test name. In SeveralAtOnce the faults stand in the order the check
// reports them, not in an arbitrary one.
INSTANTIATE_TEST_SUITE_P(
    Breakages, CheckCommandFaults,
    ::testing::Values(FaultCase{"MissingSheet", {kMissingSheet}}, FaultCase{"MissingFrame", {kMissingFrame}},
                      FaultCase{"SkippedFrame", {kSkippedFrame}},
                      FaultCase{"FramesOfAnotherProfilesSheet", {kFramesOfAnotherProfilesSheet}},
                      FaultCase{"MissingSound", {kMissingSound}}, FaultCase{"MissingMap", {kMissingMap}},
                      FaultCase{"BrokenMap", {kBrokenMap}}, FaultCase{"MissingTilesetImage", {kMissingTilesetImage}},
                      FaultCase{"NotASound", {kNotASound}}, FaultCase{"TruncatedBackground", {kTruncatedBackground}},
                      FaultCase{"NoBackgroundFrame", {kNoBackgroundFrame}},
                      FaultCase{"TerrainNotPowerOfTwo", {kTerrainNotPowerOfTwo}},
                      FaultCase{"MissingHudImage", {kMissingHudImage}},
                      FaultCase{"MissingPlayerProfile", {kMissingPlayerProfile}},
                      FaultCase{"MissingFontPage", {kMissingFontPage}},
                      FaultCase{"MissingCodeImage", {kMissingCodeImage}}, FaultCase{"NoPlayer", {kNoPlayer}},
                      FaultCase{"UnknownSport", {kUnknownSport}}, FaultCase{"TextureTooLarge", {kTextureTooLarge}}, FaultCase{"GravityNotANumber", {kGravityNotANumber}},
                      FaultCase{"SeveralAtOnce",
                                {kMissingFrame, kMissingSound, kMissingMap, kTruncatedBackground, kMissingCodeImage}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });
