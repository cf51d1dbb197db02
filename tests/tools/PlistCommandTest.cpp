/*
 * Runs the plist command on fixtures and temporary files and compares exit status and output text
 * exactly. A file that can be read gives status 0 and JSON on standard output; a broken or absent
 * one gives status 1, nothing on standard output and a message led by the path.
 */
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "support/ToolRunner.h"

namespace {

rptest::RunResult runPlist(const std::string& file) { return rptest::runTool({"plist", file}); }

std::string fixture(const std::string& name) { return rptest::testData("plist/" + name).string(); }

class PlistCommandDumps : public ::testing::TestWithParam<const char*> {};

}  // namespace

// plistlib.json is written by the fixture's generator from what Python itself reads back, so the
// dump is checked against an independent reader; apple.json was written by hand.
TEST_P(PlistCommandDumps, PrintsTheValueTreeAsJsonInFileOrder) {
  std::string name = GetParam();
  rptest::RunResult run = runPlist(fixture(name + ".plist"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The texts must match byte for byte, so indentation and the final newline of the .json fixture
  // count too.
  EXPECT_EQ(run.out, rptest::readText(fixture(name + ".json")));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PlistCommandDumps, ::testing::Values("plistlib", "apple"));

TEST(PlistCommand, BrokenFileGivesTheReadersMessageAndExitOne) {
  std::string path = fixture("key-without-value.plist");
  rptest::RunResult run = runPlist(path);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // The 7 is a line of the fixture, so adding lines above the fault changes this message.
  EXPECT_EQ(run.err, path + ":7: <key> \"lives\" has no value\n");
}

TEST(PlistCommand, MissingFileGivesExitOne) {
  rptest::TempDir dir;
  std::string path = dir.file("absent.plist").string();
  rptest::RunResult run = runPlist(path);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, path + ": cannot open\n");
}

TEST(PlistCommand, BytesThatAreNotUtf8ShowAsReplacementCharacters) {
  rptest::TempDir dir;
  auto path = dir.write("latin.plist", "<plist><dict><key>caf\xE9</key><string>\xFF ok</string></dict></plist>");
  rptest::RunResult run = runPlist(path.string());
  EXPECT_EQ(run.status, 0) << run.err;
  // Each stray byte, E9 and FF, becomes EF BF BD, the UTF-8 form of U+FFFD.
  EXPECT_EQ(run.out, "{\n  \"caf\xEF\xBF\xBD\": \"\xEF\xBF\xBD ok\"\n}\n");
}
