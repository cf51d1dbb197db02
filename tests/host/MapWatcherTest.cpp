/*
 * Checks which files a map watcher follows and when it reports that one of them changed. Each test
 * writes a small tree of map, tileset, template and image files, changes some of them and polls
 * the watcher with a fixed time step. Time is therefore counted in polls, not waited for, while
 * the writes to disk are real. After a report the watcher goes on with the list it has, and
 * refresh() makes it read the map again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/MapWatcher.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1 / 60.0;

// A map in a folder of its own naming a tileset in a sibling folder, whose image lies beside it,
// and an object template with a tileset of its own; plus a file nobody names.
class MapWatcherTest : public testing::Test {
 protected:
  void SetUp() override { writeFiles(); }

  // Also called again between the rounds of a test, to undo what the last round saved. The image
  // files hold plain text or are absent, since only their paths and changes matter here.
  void writeFiles() {
    files_.write("tiles/ground.tsx",
                 "<tileset name='ground' tilewidth='32' tileheight='32' tilecount='2' columns='2'>"
                 "<image source='ground.png' width='64' height='32'/></tileset>");
    files_.write("tiles/ground.png", "not read by the watcher");
    files_.write("levels/chest.tx",
                 "<template><tileset firstgid='1' source='../tiles/props.tsx'/><object gid='1'/></template>");
    files_.write("tiles/props.tsx", "<tileset name='props'><image source='../pictures/props.png'/></tileset>");
    files_.write("levels/notes.txt", "unrelated");
    map_ = files_.write("levels/map.tmx",
                        "<map><tileset firstgid='1' source='../tiles/ground.tsx'/>"
                        "<imagelayer><image source='sky.png'/></imagelayer>"
                        "<objectgroup><object template='chest.tx'/></objectgroup></map>");
  }

  // Frames until the watcher reports, at most two seconds of them; -1 when it never does.
  static int framesUntilReported(rp::MapWatcher& watcher) {
    // 120 polls of a sixtieth of a second make the two seconds. A result of 1 means that the very
    // first poll reported, and -1 is how the tests say that nothing was reported.
    for (int frame = 1; frame <= 120; ++frame) {
      if (watcher.poll(kFrame)) return frame;
    }
    return -1;
  }

  rptest::TempDir files_;
  fs::path map_;
};

TEST_F(MapWatcherTest, WatchesTheMapItsTilesetsTemplatesAndTheirImages) {
  const fs::path root = files_.path().lexically_normal();
  // The map comes first, then the files it names, then the files those name in turn. Each path is
  // resolved from the folder of the file that names it: "../pictures/props.png" in tiles/props.tsx
  // becomes pictures/props.png. The expected paths are normalised, so no ".." is left in them.
  EXPECT_EQ(rp::MapWatcher::filesOf(map_),
            (std::vector<fs::path>{root / "levels/map.tmx", root / "tiles/ground.tsx", root / "levels/chest.tx",
                                   root / "levels/sky.png", root / "tiles/ground.png", root / "tiles/props.tsx",
                                   root / "pictures/props.png"}));

  // A broken file still counts; what it would name is not known until it is mended.
  files_.write("tiles/ground.tsx", "<tileset><image source='new.png'");
  // Seven files less ground.png, which only the broken tileset named, leave six. The unreadable
  // new.png is not counted.
  EXPECT_EQ(rp::MapWatcher::filesOf(map_).size(), 6u);
  EXPECT_EQ(rp::MapWatcher::filesOf(files_.file("missing.tmx")), (std::vector<fs::path>{root / "missing.tmx"}));
}

TEST_F(MapWatcherTest, ReportsEachWayOfSavingOnceWhenTheBurstSettles) {
  struct Save {
    const char* how;
    void (*save)(const rptest::TempDir& files);
  };
  const Save saves[] = {
      {"written in place", [](const rptest::TempDir& files) { files.write("levels/map.tmx", "<map/>"); }},
      {"renamed over the old file",
       [](const rptest::TempDir& files) {
         files.write("levels/map.tmx.new", "<map/>");
         fs::rename(files.file("levels/map.tmx.new"), files.file("levels/map.tmx"));
       }},
      {"the tileset's image", [](const rptest::TempDir& files) { files.write("tiles/ground.png", "pixels"); }},
      {"a template's tileset", [](const rptest::TempDir& files) { files.write("tiles/props.tsx", "<tileset/>"); }},
  };
  const int settleFrames = static_cast<int>(rp::MapWatcher::kSettleSeconds / kFrame);
  for (const Save& save : saves) {
    // The files are restored before the watcher is made, so the restoring itself is not seen as a
    // change. The poll before the save confirms that.
    writeFiles();
    rp::MapWatcher watcher(map_);
    EXPECT_FALSE(watcher.poll(kFrame)) << save.how;
    save.save(files_);
    const int frames = framesUntilReported(watcher);
    // A report may not come before the quiet time is over. The two extra frames above allow for
    // the division being cut to a whole number and for the poll that first notices the change.
    EXPECT_GE(frames, settleFrames) << save.how;
    EXPECT_LE(frames, settleFrames + 2) << save.how;
    EXPECT_EQ(framesUntilReported(watcher), -1) << save.how << ": reported twice";
  }
}

TEST_F(MapWatcherTest, WritesThatGoOnPutTheReportOffAndOtherFilesAreIgnored) {
  rp::MapWatcher watcher(map_);
  files_.write("levels/notes.txt", "edited");
  files_.write("levels/map.tmx.new", "an editor's temporary file");
  EXPECT_FALSE(watcher.poll(kFrame));
  EXPECT_FALSE(watcher.isChangePending());

  // A write every few frames for a second: nothing is reported until they stop.
  for (int frame = 0; frame < 60; ++frame) {
    // Each write is five characters longer than the one before, such as 11 at frame 5 and 16 at
    // frame 10, so the size changes even if the file times are too coarse to differ. The gap of
    // five frames has to stay shorter than the settling time.
    if (frame % 5 == 0) files_.write("levels/map.tmx", "<map/>" + std::string(frame, ' '));
    ASSERT_FALSE(watcher.poll(kFrame)) << frame;
  }
  EXPECT_TRUE(watcher.isChangePending());
  EXPECT_GT(framesUntilReported(watcher), 0);
}

TEST_F(MapWatcherTest, ARefreshWatchesTheTilesetTheSavedMapNamesNow) {
  rp::MapWatcher watcher(map_);
  files_.write("other/new.tsx", "<tileset><image source='new.png'/></tileset>");
  EXPECT_EQ(framesUntilReported(watcher), -1) << "not named by the map yet";

  files_.write("levels/map.tmx", "<map><tileset firstgid='1' source='../other/new.tsx'/></map>");
  EXPECT_GT(framesUntilReported(watcher), 0);
  // The new tileset and its image are followed only from here on. The old tileset's image drops
  // out, so the last write of the test goes unnoticed.
  watcher.refresh();
  const fs::path root = files_.path().lexically_normal();
  EXPECT_EQ(watcher.getFiles(),
            (std::vector<fs::path>{root / "levels/map.tmx", root / "other/new.tsx", root / "other/new.png"}));
  files_.write("other/new.png", "pixels");
  EXPECT_GT(framesUntilReported(watcher), 0);
  files_.write("tiles/ground.png", "no longer used");
  EXPECT_EQ(framesUntilReported(watcher), -1);
}

}  // namespace
