/*
 * Drives the level menu as a player would and checks its entries, its card grid, its selection and
 * the scores it remembers. Two cases feed a host app keys, touches and frames by hand, one runs it
 * in the headless host for a screenshot, and one creates the layer alone with its own callbacks.
 * Settings stored before the app starts and the LevelLayer singleton are the state that test and
 * menu share. Input goes in first and a frame follows, because a change between menu and level is
 * checked only after that frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sprites/Image.h"
#include "engine/text/ControlButton.h"
#include "game/StartupFixture.h"
#include "host/HeadlessHost.h"
#include "host/HostOptions.h"
#include "host/LevelMenuHostApp.h"
#include "host/LevelMenuLayer.h"

namespace {

// The sports of the shipped catalogue (art/README.md), level by level.
const char* const kCatalogueSports[] = {"Run",  "Jump",  "Cycle", "Fly",   "Shoot",   "Pilot", "Warrior", "Racer", "Ski",
                                        "Run",  "Jump",  "Cycle", "Fly",   "Shoot",   "Pilot", "Warrior", "Racer", "Ski"};

// The window's level menu over the shipped game of art/.
class LevelMenuLayerTest : public StartupFixture {
 protected:
  // The base fixture sets itself up before its root is turned to the source tree, so the names and
  // pictures the tests compare come from the game's real files rather than from made-up ones.
  void SetUp() override {
    StartupFixture::SetUp();
    useRoot(rptest::sourceDir());
  }

  // Puts progress into the shared settings under the keys the menu reads: a level's own name holds
  // "complete", and "bestScore." plus the name holds the score. Call it before the app runs, since
  // the entries are checked against what was stored by then.
  static void store(std::initializer_list<const char*> completed, const std::string& bestOf, int best) {
    rp::SettingsStore& settings = rp::SettingsStore::shared();
    for (const char* level : completed) settings.setStringForKey(level, "complete");
    settings.setIntegerForKey("bestScore." + bestOf, best);
    settings.flush();
  }

  // The mean colour of each cell of a 4 × 4 grid over `image`'s rectangle (x, y from the top left).
  static std::vector<std::array<double, 3>> blocks(const rp::Image& image, int left, int top, int width, int height) {
    // The means come out row by row, so cell 5 is the second cell of the second row. A cell must
    // be more than 4 pixels wide and high, or the trimmed loops visit no pixel and the mean is a
    // division by zero. A picture 132 pixels wide has cells of 33, of which 29 columns are summed.
    std::vector<std::array<double, 3>> means;
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        std::array<double, 3> sum{};
        int count = 0;
        // A pixel's width in from each cell's edges, where scaling blends neighbouring cells.
        for (int y = top + row * height / 4 + 2; y < top + (row + 1) * height / 4 - 2; ++y) {
          for (int x = left + column * width / 4 + 2; x < left + (column + 1) * width / 4 - 2; ++x) {
            const std::uint8_t* pixel = image.pixelAt(x, y);
            for (int channel = 0; channel < 3; ++channel) sum[static_cast<std::size_t>(channel)] += pixel[channel];
            ++count;
          }
        }
        for (double& channel : sum) channel /= count;
        means.push_back(sum);
      }
    }
    return means;
  }

  // A run of two frames at 960 × 640, the window size on which the six columns and the picture
  // widths checked later depend. Data and screenshot go to separate temporary folders.
  static rp::HostOptions options(const rptest::TempDir& data, const rptest::TempDir& shots) {
    rp::HostOptions run;
    run.headless = true;
    run.size = {960, 640};
    run.frames = 2;
    run.root = rptest::sourceDir().string();
    run.dataDir = data.path().string();
    run.screenshot = shots.file("menu.png").string();
    return run;
  }

  static rp::LevelMenuLayer& menuOf(rp::LevelMenuHostApp& app) {
    EXPECT_NE(app.getMenuLayer(), nullptr);
    return *app.getMenuLayer();
  }

  // Sends a key and then runs one frame, so that a level started by the key is already on the
  // screen when the caller looks. Arrow keys go through the same path, which also proves that they
  // do not leave the menu.
  static void press(rp::LevelMenuHostApp& app, rp::HostKey key) {
    app.onKey(key);
    app.onFrame(1 / 60.0);
  }

  rptest::TempDir shots_;
};

TEST_F(LevelMenuLayerTest, TheDrawnMenuShowsEveryLevelsPictureSportBestScoreAndMark) {
  store({"run1", "jump1"}, "cycle1", 120);
  rp::LevelMenuHostApp app;
  const rp::HostOptions run = options(data_, shots_);
  rp::HeadlessHost(run).run(app);
  rp::LevelMenuLayer& menu = menuOf(app);
  LevelLayer* layer = LevelLayer::Instance();

  // The count is held against the game's own last level and against the table above. The second
  // check also keeps the index below in range, since level numbers start at 1 and the table at 0.
  ASSERT_EQ(menu.getEntries().size(), static_cast<std::size_t>(LevelLayer::getLastLevel()));
  ASSERT_EQ(menu.getEntries().size(), std::size(kCatalogueSports));
  for (const rp::LevelMenuEntry& entry : menu.getEntries()) {
    SCOPED_TRACE(entry.number);
    EXPECT_EQ(entry.name, layer->getLevelNameString(entry.number));
    EXPECT_EQ(entry.sport, kCatalogueSports[entry.number - 1]);
    // Levels 1 and 2 are run1 and jump1, the two stored as complete. A score of -1 stands for a
    // level without one, which the details label words as "no score yet".
    EXPECT_EQ(entry.completed, entry.number <= 2);
    EXPECT_EQ(entry.bestScore, entry.name == "cycle1" ? 120 : -1);
    EXPECT_EQ(menu.getEntryTitleLabel(entry.number)->getString(), rp::LevelMenuLayer::entryTitle(entry));
    EXPECT_EQ(menu.getEntryDetailsLabel(entry.number)->getString(), rp::LevelMenuLayer::entryDetails(entry));
  }
  EXPECT_EQ(menu.getEntryTitleLabel(1)->getString(), "1  run1 *");
  EXPECT_EQ(menu.getEntryTitleLabel(3)->getString(), "3  cycle1");
  EXPECT_EQ(menu.getEntryDetailsLabel(3)->getString(), "Cycle   best 120");
  EXPECT_EQ(menu.getEntryDetailsLabel(9)->getString(), "Ski   no score yet");

  // Each card's picture is the level's preview where the card draws it, drawn smaller.
  std::optional<rp::Image> shot = rp::Image::load(run.screenshot);
  ASSERT_TRUE(shot);
  // With six cards to a row these levels touch all three rows: 1 and 5 lie in the first, 9 is
  // third in the second, 14 is second in the last and 18 closes the grid. A picture shifted or
  // swapped in one row would show up here.
  for (int level : {1, 5, 9, 14, 18}) {
    SCOPED_TRACE(level);
    const rp::LevelMenuEntry& entry = menu.getEntries()[static_cast<std::size_t>(level - 1)];
    std::optional<rp::Image> preview =
        rp::Image::load(rp::FileUtils::shared().fullPathForFilename(entry.picture));
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->getWidth(), rp::LevelMenuLayer::kPictureWidth);
    rp::Node* picture = menu.getEntryPicture(level);
    const rp::Rect box = picture->boundingBox();
    rp::Node* card = picture->getParent();
    // The bounding box is in the card's coordinates, so the card converts it to world space first.
    // Design y grows upwards and image y downwards, which is why the top left corner takes the
    // largest y and the bottom right the smallest.
    const rp::Point topLeft = app.viewPointFromDesign(card->convertToWorldSpace({box.getMinX(), box.getMaxY()}));
    const rp::Point bottomRight = app.viewPointFromDesign(card->convertToWorldSpace({box.getMaxX(), box.getMinY()}));
    const int width = static_cast<int>(std::lround(bottomRight.x - topLeft.x));
    const int height = static_cast<int>(std::lround(bottomRight.y - topLeft.y));
    EXPECT_GT(width, 100) << "the cards share a 960 pixel wide window six to a row";
    const auto shown = blocks(*shot, static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                              width, height);
    const auto expected = blocks(*preview, 0, 0, preview->getWidth(), preview->getHeight());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      for (std::size_t channel = 0; channel < 3; ++channel) {
        // Means are compared instead of pixels because the card draws the preview scaled down. A
        // difference of 12 out of 255 leaves room for the filtering but not for another picture.
        EXPECT_NEAR(shown[i][channel], expected[i][channel], 12) << "block " << i << " channel " << channel;
      }
    }
  }
}

TEST_F(LevelMenuLayerTest, ArrowsMoveTheSelectionThroughTheGridEnterStartsItEscapeQuits) {
  rp::LevelMenuHostApp app;
  app.onSurfaceSize({960, 640});
  app.onFrame(1 / 60.0);
  ASSERT_EQ(menuOf(app).getColumns(), 6);
  EXPECT_EQ(menuOf(app).getSelectedLevel(), 1) << "the current level";

  using rp::HostKey;
  // Each row gives a key and the level selected after it, starting from 1 in rows of six. Down
  // adds six (2, 8, 14) and stays put in the last row. Left at 13 and Right at 6 stay too: the
  // selection does not wrap into the neighbouring row.
  const struct {
    HostKey key;
    int selected;
  } moves[] = {
      {HostKey::kRight, 2}, {HostKey::kDown, 8},   {HostKey::kDown, 14}, {HostKey::kDown, 14},
      {HostKey::kLeft, 13}, {HostKey::kLeft, 13},  {HostKey::kUp, 7},    {HostKey::kUp, 1},
      {HostKey::kUp, 1},    {HostKey::kRight, 2},  {HostKey::kRight, 3}, {HostKey::kRight, 4},
      {HostKey::kRight, 5}, {HostKey::kRight, 6},  {HostKey::kRight, 6}, {HostKey::kDown, 12},
  };
  for (const auto& move : moves) {
    press(app, move.key);
    ASSERT_TRUE(app.isShowingMenu());
    EXPECT_EQ(menuOf(app).getSelectedLevel(), move.selected) << static_cast<int>(move.key);
  }

  // A finger going down on a card selects it before it is lifted.
  rp::ControlButton* card = menuOf(app).getEntryButton(9);
  // Touches arrive in view pixels, so the card's anchor point goes from card to world to view.
  // Cancelling the touch afterwards ends it without starting the level, which leaves Enter to do
  // that.
  app.onTouches(rp::HostTouchPhase::kBegan,
                {{0, app.viewPointFromDesign(card->convertToWorldSpace(card->getAnchorPointInPoints()))}});
  EXPECT_EQ(menuOf(app).getSelectedLevel(), 9);
  app.onTouches(rp::HostTouchPhase::kCancelled, {{0, {0, 0}}});
  EXPECT_TRUE(app.isShowingMenu());

  press(app, HostKey::kEnter);
  EXPECT_FALSE(app.isShowingMenu());
  EXPECT_EQ(LevelLayer::Instance()->getCurrentLevel(), "ski1");
  press(app, HostKey::kLeft);
  EXPECT_FALSE(app.isShowingMenu()) << "keys are the menu's alone";

  app.onBack();
  app.onFrame(1 / 60.0);
  ASSERT_TRUE(app.isShowingMenu());
  EXPECT_EQ(menuOf(app).getSelectedLevel(), 9) << "the level just left";
  // The menu's scene takes the keys from its first frame on.
  app.onFrame(1 / 60.0);
  app.onBack();
  app.onFrame(1 / 60.0);
  EXPECT_TRUE(app.isFinished());
  // The braces make a JSON array, so this expects a list holding one start, level 9. Neither the
  // cancelled touch nor the arrow pressed inside the level may add to it.
  EXPECT_EQ(app.details()["levelsStarted"], (nlohmann::json{9}));
}

TEST_F(LevelMenuLayerTest, TheGridMakesTheCardsLargestAndDownReachesAShorterLastRow) {
  // The same 18 cards take six columns in both landscape windows, which have equal proportions,
  // and four in the upright one. An empty list still gives one column, not zero.
  const struct {
    int count;
    rp::Size window;
    int columns;
  } grids[] = {
      {18, {960, 640}, 6}, {18, {480, 320}, 6}, {1, {960, 640}, 1}, {4, {960, 640}, 2},
      {7, {960, 640}, 4},  {18, {640, 960}, 4}, {0, {960, 640}, 1},
  };
  for (const auto& grid : grids) {
    EXPECT_EQ(rp::LevelMenuLayer::columnsFor(grid.count, grid.window), grid.columns)
        << grid.count << " in " << grid.window.width << "x" << grid.window.height;
  }

  rp::Director::shared()->setFrameSize(960, 640);
  std::vector<rp::LevelMenuEntry> entries;
  for (int level = 1; level <= 7; ++level) entries.push_back({level, "level" + std::to_string(level), "Run", false, -1, ""});
  // The start callback writes here through a reference. The variable is declared before the menu
  // and so outlives it.
  int chosen = 0;
  rp::RefPtr<rp::LevelMenuLayer> menu =
      rp::LevelMenuLayer::create(entries, 4, [&chosen](int level) { chosen = level; }, [] {});
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->getSelectedLevel(), 4);
  // Seven cards in four columns fill a row of four and a row of three. Straight below 4 would be
  // 8, which does not exist, so the selection lands on 7, the last card.
  menu->onKey(rp::HostKey::kDown);
  EXPECT_EQ(menu->getSelectedLevel(), 7);
  menu->onKey(rp::HostKey::kRight);
  EXPECT_EQ(menu->getSelectedLevel(), 7) << "the end of the list";
  menu->onKey(rp::HostKey::kEnter);
  EXPECT_EQ(chosen, 7);
  // A level the menu does not list selects the first, and an entry without a picture still draws.
  menu->setSelectedLevel(42);
  EXPECT_EQ(menu->getSelectedLevel(), 1);
  EXPECT_NE(menu->getEntryPicture(1), nullptr);
}

TEST_F(LevelMenuLayerTest, TheBestScorePlayedInALevelIsKeptForItsEntry) {
  rp::LevelMenuHostApp app;
  app.onSurfaceSize({480, 320});
  app.onFrame(1 / 60.0);
  // A level left without a point has no best score yet.
  menuOf(app).setSelectedLevel(3);
  press(app, rp::HostKey::kEnter);
  app.onBack();
  app.onFrame(1 / 60.0);
  ASSERT_TRUE(app.isShowingMenu());
  EXPECT_EQ(menuOf(app).getEntries()[2].bestScore, -1);
  app.onFrame(1 / 60.0);

  // The score of 7 sets the record and the 3 after it must not lower it, so both rounds expect 7.
  // The first entry is checked as well, to show that the score is kept for the level played and
  // not for the whole menu.
  for (int score : {7, 3}) {
    menuOf(app).setSelectedLevel(3);
    press(app, rp::HostKey::kEnter);
    ASSERT_FALSE(app.isShowingMenu());
    LevelLayer::Instance()->getLevel()->onScore(score);
    app.onFrame(1 / 60.0);
    app.onBack();
    app.onFrame(1 / 60.0);
    ASSERT_TRUE(app.isShowingMenu());
    EXPECT_EQ(menuOf(app).getEntries()[2].bestScore, 7) << score;
    EXPECT_EQ(menuOf(app).getEntryDetailsLabel(3)->getString(), "Cycle   best 7");
    EXPECT_EQ(menuOf(app).getEntries()[0].bestScore, -1);
  }
  EXPECT_EQ(rp::LevelMenuHostApp::getBestScore("cycle1"), 7);
}

}  // namespace
