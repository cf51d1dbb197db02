/*
 * Checks how file names become full paths and how files are then read. A name is joined to the
 * resource directory and that to the root, with an absolute part replacing what stands before it;
 * the result must follow later changes of either directory and of the working directory. Reading
 * returns the exact bytes or nothing, and the notify flag decides whether a failure is logged.
 * Files are written to a temporary directory, and log output is captured around the failing reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

struct PathCase {
  const char* title;
  const char* root;
  const char* resource;
  const char* name;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PathCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.title; }

class FullPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(FullPathTest, JoinsRootResourceAndRelativeNames) {
  const PathCase& c = GetParam();
  rp::FileUtils files;
  files.setRootDirectory(c.root);
  files.setResourceDirectory(c.resource);
  EXPECT_EQ(files.fullPathForFilename(c.name), c.expected);
}

TEST(FileUtils, ARelativeRootGivesAbsolutePathsThatResolveToThemselves) {
  rp::FileUtils files;
  files.setRootDirectory(".");
  files.setResourceDirectory("art");
  // Both the root and the resource directory are relative here, yet the result must be absolute.
  // Otherwise the texture name derived from it below would be joined to the directories a second
  // time.
  const std::string full = files.fullPathForFilename("sprites/a.plist");
  EXPECT_EQ(full, (std::filesystem::current_path() / "art/sprites/a.plist").string());
  // A name made from a full path, as a sheet names its texture, comes back unchanged.
  const std::string texture = (std::filesystem::path(full).parent_path() / "a.png").string();
  EXPECT_EQ(files.fullPathForFilename(texture), texture);
}

// The same name is resolved after each setter call, so a path remembered from an earlier call
// would fail the next check.
TEST(FileUtils, NamesResolvedBeforeANewRootOrResourceDirectoryFollowTheNewOne) {
  rp::FileUtils files;
  files.setRootDirectory("/game");
  files.setResourceDirectory("art");
  EXPECT_EQ(files.fullPathForFilename("a.png"), "/game/art/a.png");
  files.setRootDirectory("/other/");
  EXPECT_EQ(files.fullPathForFilename("a.png"), "/other/art/a.png");
  files.setResourceDirectory("");
  EXPECT_EQ(files.fullPathForFilename("a.png"), "/other/a.png");
  files.setResourceDirectory("/data/art");
  EXPECT_EQ(files.fullPathForFilename("a.png"), "/data/art/a.png");
}

TEST(FileUtils, ARelativeRootFollowsTheWorkingDirectoryFromCallToCall) {
  // Kept to build the first expectation and to restore the working directory, which belongs to the
  // whole process and affects later tests.
  const std::filesystem::path start = std::filesystem::current_path();
  rptest::TempDir dir;
  rp::FileUtils files;
  files.setRootDirectory(".");
  files.setResourceDirectory("art");
  EXPECT_EQ(files.fullPathForFilename("a.png"), (start / "art/a.png").string());
  std::filesystem::current_path(dir.path());
  // Read back from the system instead of taken from dir.path(), since a temporary directory may be
  // reached through a symbolic link and the two spellings would then differ.
  const std::filesystem::path moved = std::filesystem::current_path();
  const std::string resolved = files.fullPathForFilename("a.png");
  // Restored before the check, so that a failing expectation cannot leave the process in the
  // temporary directory.
  std::filesystem::current_path(start);
  EXPECT_EQ(resolved, (moved / "art/a.png").string());
}

// Trailing slashes must not double up, an absolute name ignores both directories, and an absolute
// resource directory ignores the root. An empty name gives an empty path, not the directory
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullPathTest,
    ::testing::Values(PathCase{"Relative", "/game", "art", "App.plist", "/game/art/App.plist"},
                      PathCase{"Nested", "/game", "art", "levels/forest.tmx", "/game/art/levels/forest.tmx"},
                      PathCase{"TrailingSlashes", "/game/", "art/", "a.png", "/game/art/a.png"},
                      PathCase{"NoResourceDirectory", "/game", "", "a.png", "/game/a.png"},
                      PathCase{"AbsoluteNameStands", "/game", "art", "/tmp/x.plist", "/tmp/x.plist"},
                      PathCase{"AbsoluteResourceDirectory", "/game", "/data/art", "a.png", "/data/art/a.png"},
                      PathCase{"EmptyNameNamesNothing", "/game", "art", "", ""}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(FileUtils, StartsAtTheCurrentDirectoryWithNoResourceDirectoryAndNotifying) {
  rp::FileUtils files;
  EXPECT_EQ(files.getRootDirectory(), ".");
  EXPECT_EQ(files.getResourceDirectory(), "");
  EXPECT_TRUE(files.isPopupNotify());
  EXPECT_EQ(&rp::FileUtils::shared(), &rp::FileUtils::shared());
}

class FileUtilsReadTest : public ::testing::Test {
 protected:
  rptest::TempDir dir;
  rp::FileUtils files;
};

TEST_F(FileUtilsReadTest, ExistsOnlyForRegularFiles) {
  auto file = dir.write("art/a.txt", "x");
  EXPECT_TRUE(files.fileExists(file.string()));
  EXPECT_FALSE(files.fileExists(dir.file("art/missing.txt").string()));
  // The directory "art" does exist, having been made for a.txt, but it is not a regular file.
  EXPECT_FALSE(files.fileExists(dir.file("art").string()));
  EXPECT_FALSE(files.fileExists(""));
}

TEST_F(FileUtilsReadTest, ReadsWholeFilesByteForByte) {
  // The length is given because the text holds a NUL, at which the plain constructor would stop
  // after "head".
  std::string binary("head\0\r\n\xff tail", 13);
  std::string large(200 * 1024 + 7, '\0');
  // The pattern repeats every 251 bytes, which does not divide a power-of-two block, so a dropped,
  // repeated or swapped block changes the contents.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 31 % 251);
  // The empty file comes first: it must give an empty string, which is distinct from the nullopt
  // of a failed read.
  for (const std::string& contents : {std::string(), binary, large}) {
    auto path = dir.write("data.bin", contents);
    std::optional<std::string> read = files.readFile(path.string());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, contents);
  }
}

TEST_F(FileUtilsReadTest, ReadsThroughTheResolvedPath) {
  dir.write("art/levels/forest.tmx", "<map/>");
  files.setRootDirectory(dir.path().string());
  files.setResourceDirectory("art");
  EXPECT_EQ(files.readFile(files.fullPathForFilename("levels/forest.tmx")), "<map/>");
}

TEST_F(FileUtilsReadTest, UnreadableFilesGiveNothingAndOneLogLineWhenNotifying) {
  for (const auto& path : {dir.file("missing.plist"), dir.path()}) {
    // A new capture for each path, so the count of one applies to each failure separately.
    rptest::LogCapture log;
    EXPECT_EQ(files.readFile(path.string()), std::nullopt);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(path.string()), std::string::npos) << log.lines()[0];
  }
}

TEST_F(FileUtilsReadTest, UnreadableFilesAreSilentWithoutNotify) {
  files.setPopupNotify(false);
  rptest::LogCapture log;
  EXPECT_EQ(files.readFile(dir.file("missing.plist").string()), std::nullopt);
  EXPECT_EQ(files.readFile(dir.path().string()), std::nullopt);
  EXPECT_TRUE(log.lines().empty()) << log.joined();
}

}  // namespace
