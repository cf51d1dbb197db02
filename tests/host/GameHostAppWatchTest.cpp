/*
 * Checks that saving a map, or the tileset image it draws with, reloads the running level, and
 * that a map which cannot be loaded puts its error on the screen until a good save. A wrapper
 * around the game makes the edit planned for a frame, lets the game run that frame and then notes
 * its state. The host writes a picture of each frame too, so a test can compare the noted state
 * with the pixels of the same frame number. Expected frame numbers are the frame of the save plus
 * the time the watcher lets a file settle.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/sprites/Image.h"
#include "engine/text/LabelBMFont.h"
#include "game/StartupFixture.h"
#include "host/ContentErrorLayer.h"
#include "host/GameHostApp.h"
#include "host/HeadlessHost.h"
#include "host/HostOptions.h"
#include "host/MapWatcher.h"

namespace {

namespace fs = std::filesystem;

// The game of a watched map played by the headless host, with the test's edits of the map's files
// made before the frames it names, as a level maker saves them while the game runs.
class EditedMapApp final : public rp::HostApp {
 public:
  // The game's state after one frame: sport is "none" while no level is loaded, and error is empty
  // while no error is shown.
  struct Seen {
    int reloads = 0;
    std::string sport;
    std::string error;
  };

  explicit EditedMapApp(const fs::path& map) : game(map.string(), true) {}

  void onSurfaceSize(rp::PixelSize size) override { game.onSurfaceSize(size); }
  void onSurfaceDestroyed() override { game.onSurfaceDestroyed(); }
  void onTouches(rp::HostTouchPhase phase, const std::vector<rp::HostTouch>& touches) override {
    game.onTouches(phase, touches);
  }
  void onTilt(float x, float y, float z) override { game.onTilt(x, y, z); }
  void onBack() override { game.onBack(); }
  void onBackground() override { game.onBackground(); }
  void onForeground() override { game.onForeground(); }
  void onFrame(double dt) override {
    // One entry is added to seen at the end of each frame, so its size plus one is the number of
    // the frame about to run. The edit has to come before the game's update, so that an edit for
    // frame 5 is on disk when frame 5 looks at the files.
    if (auto edit = edits.find(static_cast<int>(seen.size()) + 1); edit != edits.end()) edit->second();
    game.onFrame(dt);
    // Both the layer and its level may be null, as after a failed load, so each is tested before
    // the sport is read.
    const LevelLayer* layer = LevelLayer::instance.load();
    seen.push_back({game.getReloadCount(), layer && layer->getLevel() ? layer->getLevel()->getSportName() : "none",
                    game.getContentError() ? game.getContentError()->getTextLabel()->getString() : ""});
  }
  void render(rp::PixelSize size) override { game.render(size); }
  rp::Point viewPointFromDesign(rp::Point design) const override { return game.viewPointFromDesign(design); }
  bool isFinished() const override { return game.isFinished(); }

  rp::GameHostApp game;
  // By frame, from 1.
  std::map<int, std::function<void()>> edits;
  // Counted from 0, so frame f is seen[f - 1].
  std::vector<Seen> seen;
};

// A copy of tests/data/host/maps/valid.tmx (a "Run" map) with its tileset and image in a folder of
// its own, played with the shipped game's level 1 assets.
class GameHostAppWatchTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    // Comes after the base class's set-up, so that this root is the one in force when a test
    // starts its app.
    useRoot(rptest::sourceDir());
    valid_ = rptest::readText(rptest::testData("host/maps/valid.tmx"));
    // The edits overwrite these files, so they work on copies and leave the shared test data as it
    // was.
    for (const char* name : {"tiles.tsx", "tiles.png"}) fs::copy_file(rptest::testData("host/maps") / name, maps_.file(name));
    map_ = maps_.write("map.tmx", valid_);
  }

  rp::HostOptions options(int frames) const {
    rp::HostOptions result;
    result.headless = true;
    result.size = {480, 320};
    result.frames = frames;
    result.root = rptest::sourceDir().string();
    result.dataDir = data_.path().string();
    // A picture of each frame lets shot() look up whichever frame a reload turns out to happen on.
    result.screenshotEvery = 1;
    result.screenshotDir = shots_.file("shots").string();
    return result;
  }

  std::string withSport(const std::string& sport) const {
    std::string text = valid_;
    const std::string run = "value=\"Run\"";
    // Only the first value="Run" is changed. If the map had none, find() would give npos and
    // replace() would throw std::out_of_range, so a changed fixture cannot pass unnoticed.
    text.replace(text.find(run), run.size(), "value=\"" + sport + "\"");
    return text;
  }

  std::function<void()> save(std::string contents) const {
    // The contents are captured by value because the edit runs many frames later, when the
    // caller's string may be gone. The fixture is captured by pointer and has to outlive the app
    // that holds the edit.
    return [this, contents] { maps_.write("map.tmx", contents); };
  }

  rp::Image shot(int frame) const {
    char name[32];
    // The number is padded to six digits to match the names the host gives the series, as in
    // frame-000030.png for frame 30.
    std::snprintf(name, sizeof name, "shots/frame-%06d.png", frame);
    std::optional<rp::Image> image = rp::Image::load(shots_.file(name).string());
    EXPECT_TRUE(image) << name;
    return image ? *image : rp::Image(1, 1);
  }

  // The share of the frame that the error panel darkens: dark, red above green and blue.
  static double panelShare(const rp::Image& image) {
    int panel = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
      for (int x = 0; x < image.getWidth(); ++x) {
        const std::uint8_t* pixel = image.pixelAt(x, y);
        // A pixel of (90, 40, 50) counts, as 90 is below 110 and above both 40 + 25 and 50 + 15;
        // (90, 70, 40) does not, as 90 is below 70 + 25.
        if (pixel[0] < 110 && pixel[0] > pixel[1] + 25 && pixel[0] > pixel[2] + 15) ++panel;
      }
    }
    return static_cast<double>(panel) / (image.getWidth() * image.getHeight());
  }

  // The first frame (from 1) at which `seen` holds, 0 when none does.
  static int firstFrame(const EditedMapApp& app, const std::function<bool(const EditedMapApp::Seen&)>& holds) {
    for (std::size_t i = 0; i < app.seen.size(); ++i) {
      if (holds(app.seen[i])) return static_cast<int>(i) + 1;
    }
    return 0;
  }

  rptest::TempDir maps_;
  rptest::TempDir shots_;
  std::string valid_;
  fs::path map_;
};

// The settle time in frames of the headless host, which steps a sixtieth of a second per frame.
const int kSettleFrames = static_cast<int>(rp::MapWatcher::kSettleSeconds * 60);

TEST_F(GameHostAppWatchTest, ASavedMapReloadsABrokenOneIsShownAndTheNextGoodSaveBringsTheLevelBack) {
  struct Broken {
    const char* what;
    std::string contents;
    // The shown error starts with the file, then the line where the loader knows it, and says `word`.
    bool withLine;
    const char* word;
  };
  const std::string file = map_.string();
  const Broken cases[] = {
      {"without a sport", rptest::readText(rptest::testData("host/maps/sportMissing.tmx")), false, "sport"},
      {"cut short", valid_.substr(0, valid_.find("<layer id=\"2\"")), true, "malformed XML"},
  };
  for (const Broken& broken : cases) {
    SCOPED_TRACE(broken.what);
    maps_.write("map.tmx", valid_);
    EditedMapApp app(map_);
    // The saves are far enough apart for each to settle and load before the next, and the 90
    // frames leave room for the last one.
    app.edits = {{5, save(withSport("Cycle"))}, {30, save(broken.contents)}, {60, save(valid_)}};
    const nlohmann::json summary = rp::HeadlessHost(options(90)).run(app);
    ASSERT_EQ(summary["frames"], 90);

    const int cycle = firstFrame(app, [](const auto& seen) { return seen.sport == "Cycle"; });
    const int error = firstFrame(app, [](const auto& seen) { return !seen.error.empty(); });
    // Three saves make three reloads, so the count includes the broken one that gave no level.
    const int back = firstFrame(app, [](const auto& seen) { return seen.reloads == 3; });
    // Frame 4, the last before the first edit: the level from launch is playing and nothing has
    // been reloaded.
    EXPECT_EQ(app.seen[3].sport, "Run");
    EXPECT_EQ(app.seen[3].reloads, 0);
    // A reload before the settle time could read a half-written file, hence the lower bound; the
    // upper one allows two frames of slack for noticing the change.
    EXPECT_GE(cycle, 5 + kSettleFrames);
    EXPECT_LE(cycle, 5 + kSettleFrames + 2);
    EXPECT_GE(error, 30 + kSettleFrames);
    EXPECT_LE(error, 30 + kSettleFrames + 2);
    ASSERT_GT(back, error);
    EXPECT_LE(back, 60 + kSettleFrames + 2);

    const EditedMapApp::Seen& shown = app.seen[static_cast<std::size_t>(error) - 1];
    EXPECT_EQ(shown.sport, "none") << "the broken level is not played";
    ASSERT_EQ(shown.error.substr(0, file.size() + 1), file + ":") << shown.error;
    // After "map.tmx:" either a line number follows, as in "map.tmx:12: …", where the digits end
    // past the start and ": " comes next, or a space, as in "map.tmx: …", where there are no
    // digits and the search stops at once.
    const std::size_t digitsEnd = shown.error.find_first_not_of("0123456789", file.size() + 1);
    EXPECT_EQ(digitsEnd > file.size() + 1 && shown.error.substr(digitsEnd, 2) == ": ", broken.withLine)
        << shown.error;
    EXPECT_NE(shown.error.find(broken.word), std::string::npos) << shown.error;
    EXPECT_EQ(app.seen[static_cast<std::size_t>(back) - 1].error, "");
    EXPECT_EQ(app.seen[static_cast<std::size_t>(back) - 1].sport, "Run");
    EXPECT_EQ(app.seen.back().sport, "Run");
    EXPECT_FALSE(app.game.isFinished());

    // The window shows the level, then the error panel with the text, then the level again.
    EXPECT_LT(panelShare(shot(error - 1)), 0.05);
    EXPECT_GT(panelShare(shot(error)), 0.5);
    EXPECT_LT(panelShare(shot(back)), 0.05);
    app.onSurfaceDestroyed();
  }
}

TEST_F(GameHostAppWatchTest, ABrokenMapAtLaunchIsShownAndMendedBySaving) {
  maps_.write("map.tmx", withSport("Curling"));
  EditedMapApp app(map_);
  // There is no playing level to fall back on here, so the watcher must be at work even though the
  // first load failed.
  app.edits = {{10, save(valid_)}};
  rp::HeadlessHost(options(10 + kSettleFrames + 3)).run(app);

  EXPECT_EQ(app.seen.front().sport, "none");
  EXPECT_NE(app.seen.front().error.find("sport"), std::string::npos) << app.seen.front().error;
  EXPECT_EQ(app.seen.back().sport, "Run");
  EXPECT_EQ(app.seen.back().error, "");
  app.onSurfaceDestroyed();
}

TEST_F(GameHostAppWatchTest, ASavedTilesetImageIsReadAgain) {
  // The ground row is the bottom row of the map, drawn with tile 1, the image's left half.
  EditedMapApp app(map_);
  app.edits = {{3, [this] {
                  rp::Image image(64, 32);
                  for (int y = 0; y < 32; ++y) {
                    for (int x = 0; x < 64; ++x) {
                      std::uint8_t* pixel = image.pixelAt(x, y);
                      pixel[0] = 250, pixel[1] = 0, pixel[2] = 250, pixel[3] = 255;
                    }
                  }
                  // A fatal assertion in a lambda leaves only the lambda, so the run would go on
                  // with the old image; the reload check after the run still guards the rest.
                  ASSERT_TRUE(image.savePNG(maps_.file("tiles.png").string()));
                }}};
  rp::HeadlessHost(options(3 + kSettleFrames + 3)).run(app);
  // The map file itself was not touched, so the one reload comes from watching the image that its
  // tileset uses.
  ASSERT_EQ(app.seen.back().reloads, 1);

  const auto magenta = [](const rp::Image& image) {
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
      for (int x = 0; x < image.getWidth(); ++x) {
        const std::uint8_t* pixel = image.pixelAt(x, y);
        // The limits leave room for small rounding in drawing, while the fixture's own colours
        // must stay outside them, which the count of 0 before the edit confirms.
        count += pixel[0] > 240 && pixel[1] < 10 && pixel[2] > 240 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_EQ(magenta(shot(2)), 0);
  // This is the run's last frame. Had the reload kept the image from the first load, the ground
  // would still have its old colours and the count would stay 0.
  EXPECT_GT(magenta(shot(3 + kSettleFrames + 3)), 1000);
  app.onSurfaceDestroyed();
}

TEST_F(GameHostAppWatchTest, TheBackKeyOnTheErrorEndsTheRunAndOnlyMapsAreWatched) {
  maps_.write("map.tmx", withSport("Curling"));
  EditedMapApp app(map_);
  const fs::path script = shots_.write("back.txt", "4 back\n");
  rp::HostOptions run = options(20);
  run.inputFile = script.string();
  const nlohmann::json summary = rp::HeadlessHost(run).run(app);
  // The key arrives in frame 4 of 20 and the run stops with that frame, so the error screen does
  // not swallow it.
  EXPECT_EQ(summary["frames"], 4);
  app.onSurfaceDestroyed();

  // With no map path there is no file to watch, so asking for it is refused at construction.
  EXPECT_THROW(rp::GameHostApp("", true), std::invalid_argument);
}

// The path is put in front only when the message has no file in it. An error in the tileset keeps
// its own path and line, as a map path before it would point to the wrong file; a bare "a.tmx"
// without its folder is enough too.
TEST(ContentErrorLayerTest, NamesTheMapUnlessTheMessageNamesAFile) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"ERROR! No 'sport' property present in map tmx.", "/m/a.tmx: ERROR! No 'sport' property present in map tmx."},
      {"/m/a.tmx:12: unclosed element", "/m/a.tmx:12: unclosed element"},
      {"/m/tiles.tsx:3: the tileset has no image", "/m/tiles.tsx:3: the tileset has no image"},
      {"the background backgrounds/sky.jpg is missing for a.tmx", "the background backgrounds/sky.jpg is missing for a.tmx"},
  };
  for (const auto& entry : cases) EXPECT_EQ(rp::ContentErrorLayer::describe(entry.message, "/m/a.tmx"), entry.shown);
}

}  // namespace
