/*
 * Checks the level menu that the host shows before a game, from the list of entries to starting a
 * level and coming back. Two tests drive rp::LevelMenuHostApp directly: touches and the back key
 * are handed to it, and a following onFrame acts on them. The last test runs the same app in
 * rp::HeadlessHost with a script file and looks at the pictures it wrote. Progress and the game
 * itself are reached through shared objects, on which the base fixture's setup is built.
 */
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Image.h"
#include "engine/text/ControlButton.h"
#include "game/StartupFixture.h"
#include "host/HeadlessHost.h"
#include "host/HostOptions.h"
#include "host/LevelMenuHostApp.h"
#include "host/LevelMenuLayer.h"

namespace {

// The window's level menu over the shipped game of art/, driven with synthetic touches.
class LevelMenuHostAppTest : public StartupFixture {
 protected:
  // The base setup comes first; useRoot then selects the shipped art, whose catalogue the expected
  // names below come from.
  void SetUp() override {
    StartupFixture::SetUp();
    useRoot(rptest::sourceDir());
  }

  // Stores the value that marks a level as completed under the level's name. Tests call it before
  // they create the app, so the menu finds the progress when it is built.
  static void complete(std::initializer_list<const char*> levels) {
    for (const char* level : levels) rp::SettingsStore::shared().setStringForKey(level, "complete");
    rp::SettingsStore::shared().flush();
  }

  // A finger down and up on the entry of `level`, then the frame that acts on it.
  static void tap(rp::LevelMenuHostApp& app, int level) {
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_NE(app.getMenuLayer(), nullptr) << "no menu to tap level " << level << " in";
    rp::ControlButton* button = app.getMenuLayer()->getEntryButton(level);
    ASSERT_NE(button, nullptr) << level;
    // Goes from the button's anchor to world space and from there to view pixels, because
    // onTouches expects view positions. The tap thus follows the button when the layout or the
    // surface size changes.
    const rp::Point view = app.viewPointFromDesign(button->convertToWorldSpace(button->getAnchorPointInPoints()));
    app.onTouches(rp::HostTouchPhase::kBegan, {{0, view}});
    app.onTouches(rp::HostTouchPhase::kEnded, {{0, view}});
    app.onFrame(1 / 60.0);
  }

  static void back(rp::LevelMenuHostApp& app) {
    app.onBack();
    app.onFrame(1 / 60.0);
  }

  static rp::Node* runningScene() { return rp::Director::shared()->getRunningScene(); }
};

TEST_F(LevelMenuHostAppTest, ListsTheCatalogueAndMarksTheUnbrokenRunOfCompletedLevels) {
  // cycle1 is left out, so the run of completed levels ends after the second. fly1 is stored as
  // complete but must still be listed as not completed.
  complete({"run1", "jump1", "fly1"});
  rp::LevelMenuHostApp app;
  app.onSurfaceSize({960, 640});
  app.onFrame(1 / 60.0);
  ASSERT_NE(app.getMenuLayer(), nullptr);
  const std::vector<rp::LevelMenuEntry>& entries = app.getMenuLayer()->getEntries();

  ASSERT_EQ(entries.size(), static_cast<std::size_t>(LevelLayer::getLastLevel()));
  // Pins the size of the shipped catalogue; the check above only ties the menu to whatever the
  // catalogue holds.
  EXPECT_EQ(entries.size(), 18u);
  EXPECT_EQ(entries[0], (rp::LevelMenuEntry{1, "run1", "Run", true, -1, "previews/menu/run1.png"}));
  EXPECT_EQ(entries[1], (rp::LevelMenuEntry{2, "jump1", "Jump", true, -1, "previews/menu/jump1.png"}));
  EXPECT_EQ(entries[2], (rp::LevelMenuEntry{3, "cycle1", "Cycle", false, -1, "previews/menu/cycle1.png"}));
  EXPECT_EQ(entries[3], (rp::LevelMenuEntry{4, "fly1", "Fly", false, -1, "previews/menu/fly1.png"}))
      << "completed after a gap: not reached";
  EXPECT_EQ(entries[17], (rp::LevelMenuEntry{18, "ski2", "Ski", false, -1, "previews/menu/ski2.png"}));
  // A completed level has a star after its name; level 4, completed beyond the gap, has none.
  EXPECT_EQ(app.getMenuLayer()->getEntryTitleLabel(2)->getString(), "2  jump1 *");
  EXPECT_EQ(app.getMenuLayer()->getEntryTitleLabel(4)->getString(), "4  fly1");

  // Every entry is on screen and none covers another, so each can be tapped.
  const rp::Rect window{{0, 0}, rp::Director::shared()->getWinSize()};
  std::vector<rp::Rect> boxes;
  for (const rp::LevelMenuEntry& entry : entries)
    boxes.push_back(app.getMenuLayer()->getEntryButton(entry.number)->boundingBox());
  // For upright rectangles two opposite corners inside the window mean the whole box is inside.
  // The inner loop starts at i + 1, so each pair is compared once and no box with itself.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_TRUE(window.containsPoint(boxes[i].origin) && window.containsPoint({boxes[i].getMaxX(), boxes[i].getMaxY()}))
        << "entry " << i + 1;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      EXPECT_FALSE(boxes[i].intersectsRect(boxes[j])) << "entries " << i + 1 << " and " << j + 1;
    }
  }
  EXPECT_FALSE(app.isFinished());
}

TEST_F(LevelMenuHostAppTest, ATapStartsThatLevelAndTheBackKeyReturnsToTheMenu) {
  rp::LevelMenuHostApp app;
  app.onSurfaceSize({480, 320});
  app.onFrame(1 / 60.0);
  ASSERT_TRUE(app.isShowingMenu());
  EXPECT_EQ(KITApp::sharedApp(), nullptr) << "the game launches with the first chosen level";

  // The first level chosen launches the game, the second comes back to the game scene.
  for (const auto& [level, name, sport] : {std::tuple{3, "cycle1", "Cycle"}, std::tuple{5, "canyon", "Shoot"}}) {
    tap(app, level);
    LevelLayer* layer = LevelLayer::Instance();
    ASSERT_FALSE(app.isShowingMenu()) << level;
    ASSERT_NE(layer->getLevel(), nullptr) << level;
    EXPECT_STREQ(layer->getLevel()->getSportName(), sport);
    EXPECT_EQ(layer->getCurrentLevel(), name);
    EXPECT_EQ(runningScene(), layer->getParent());

    back(app);
    EXPECT_TRUE(app.isShowingMenu()) << level;
    // Going back must also drop the level, not just cover it with the menu.
    EXPECT_EQ(layer->getLevel(), nullptr);
    EXPECT_FALSE(app.isFinished()) << "the game's back key leaves the level, not the program";
    // The menu is already reported as showing, but the running scene is checked only after one
    // more frame.
    app.onFrame(1 / 60.0);
    ASSERT_NE(app.getMenuLayer(), nullptr);
    EXPECT_EQ(runningScene(), app.getMenuLayer()->getParent());
  }
  // Lists the levels in the order they were chosen.
  EXPECT_EQ(app.details()["levelsStarted"], (nlohmann::json{3, 5}));

  // Back means something else in the menu than in a level: here it finishes the app.
  back(app);
  EXPECT_TRUE(app.isFinished());
}

// The same through the headless host: the script taps in design points, the menu is drawn and
// then the chosen level.
TEST_F(LevelMenuHostAppTest, AScriptedTapInTheDrawnMenuStartsTheLevel) {
  // The index counts from 0 among the 18 entries, so 7 is level 8, the one expected in the
  // summary. The point is in design points, as scripts want them, so it needs no conversion to
  // view pixels.
  const rp::Point entry = rp::LevelMenuLayer::entryCentre(7, 18, {480, 320});
  const std::string at = std::to_string(entry.x) + " " + std::to_string(entry.y);
  rptest::TempDir files;
  rp::HostOptions run;
  run.headless = true;
  run.size = {480, 320};
  run.frames = 6;
  run.root = rptest::sourceDir().string();
  run.dataDir = data_.path().string();
  // The finger goes down in frame 3 and up in frame 4. That leaves frame 1 to show the untouched
  // menu and frame 6 the chosen level.
  run.inputFile = files.write("tap.txt", "3 began 0 " + at + "\n4 ended 0 " + at + "\n").string();
  // An interval of 1 saves every frame, so the pictures of frames 1 and 6 both exist.
  run.screenshotEvery = 1;
  run.screenshotDir = files.file("shots").string();
  rp::LevelMenuHostApp app;
  nlohmann::json summary = rp::HeadlessHost(run).run(app);

  EXPECT_EQ(summary["app"]["levelsStarted"], (nlohmann::json{8}));
  EXPECT_EQ(summary["app"]["screen"], "game");
  EXPECT_EQ(LevelLayer::Instance()->getCurrentLevel(), "racer1");

  std::optional<rp::Image> menu = rp::Image::load(files.file("shots/frame-000001.png").string());
  std::optional<rp::Image> game = rp::Image::load(files.file("shots/frame-000006.png").string());
  ASSERT_TRUE(menu && game);
  const std::uint8_t* corner = menu->pixelAt(1, 1);
  // The menu's background colour at a corner, where no entry lies; the same spot in the game
  // picture must differ from it.
  EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2]}), (std::vector<int>{34, 44, 74}));
  // Text on the menu: light pixels where the entries are.
  int light = 0;
  for (int y = 0; y < 320; ++y) {
    // Counts pixels whose first channel is above 200, far from the background's 34. The limit of
    // 2000 is a small part of the 153600 pixels, so it asks for visible text without fixing its
    // exact shape.
    for (int x = 0; x < 480; ++x) light += menu->pixelAt(x, y)[0] > 200 ? 1 : 0;
  }
  EXPECT_GT(light, 2000);
  const std::uint8_t* gameCorner = game->pixelAt(1, 1);
  EXPECT_NE((std::vector<int>{gameCorner[0], gameCorner[1], gameCorner[2]}), (std::vector<int>{34, 44, 74}));
}

}  // namespace
