/*
 * Runs the HUD inside the real game scene and checks its buttons, progress bar and joystick
 * pictures. Each test writes an app profile into its own copy of the content, and the "hud"
 * dictionary in it decides which parts exist. Touches then go in through the director, as the host
 * would send them: an enabled button gets the first chance, then the joystick zone, then the
 * level. Results are read back from the HUD's sprites and polling methods and from the layer and
 * level behind it. Icon placement is tested separately as plain arithmetic.
 */
#include <algorithm>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game/HudLayer.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "StartupFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/ControlButton.h"
#include "engine/text/LabelBMFont.h"

namespace {

namespace fs = std::filesystem;

// Every picture the "hud" dictionary can name, as the fixture's files: a 40 x 30 button, a 60 x 10
// progress frame and fill, a 16 x 16 joystick base and knob.
const std::string kFullHud =
    "<key>ll</key><string>hud/button.png</string>"
    "<key>ll2</key><string>hud/button.png</string>"
    "<key>ur</key><string>hud/button.png</string>"
    "<key>slc</key><string>hud/button.png</string>"
    "<key>bar</key><string>hud/bar.png</string>"
    "<key>fill</key><string>hud/fill.png</string>"
    "<key>touchAnchor</key><string>hud/anchor.png</string>"
    "<key>touch</key><string>hud/knob.png</string>";

// The game scene running in a 480 x 320 window over the two-level content of tests/data/game/flow
// ("field", a running level, and "range", a shooting level from tests/data/game/hud), with the
// touch joystick on and an app profile whose "hud" dictionary holds `hudEntries` (no "hud" at all
// for null). The first level is loaded.
class HudLayerTest : public StartupFixture {
 protected:
  using Points = std::vector<rp::Director::TouchPoint>;

  // The content is copied because start() rewrites the profile, which must not touch the shared
  // test data. The "hud" files go second and may overwrite, so where both trees hold the same path
  // the "hud" one wins.
  void SetUp() override {
    StartupFixture::SetUp();
    fs::copy(rptest::testData("game/flow"), content_.path(), fs::copy_options::recursive);
    fs::copy(rptest::testData("game/hud"), content_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    useRoot(content_.path());
  }

  // Has to run before anything uses layer_ or hud_. The profile is written before the scene is
  // built because the scene creates the HUD from it. Null leaves the "hud" key out, while an empty
  // string writes a dictionary with no entries; the two give different results.
  void start(const char* hudEntries) {
    std::string hud;
    if (hudEntries) hud = std::string("<key>hud</key><dict>") + hudEntries + "</dict>";
    content_.write("art/profiles/App profile.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>attributes</key><dict>"
                   "<key>joystickControl</key><string>true</string>"
                   "<key>levels</key><array><string>unused</string>"
                   "<array><string>field</string><string>sky</string></array>"
                   "<array><string>range</string><string>sky</string></array></array>" +
                       hud + "</dict></dict></plist>");
    layer_ = runGameScene();
    layer_->loadLevel("");
    // Passing false only looks the HUD up, so hud_ stays null when the scene made none. Passing
    // true would create one and hide that.
    hud_ = HudLayer::Instance(false);
  }

  static void began(const Points& points) { rp::Director::shared()->handleTouchesBegan(points); }
  static void moved(const Points& points) { rp::Director::shared()->handleTouchesMoved(points); }
  static void ended(const Points& points) { rp::Director::shared()->handleTouchesEnded(points); }
  static void cancelled(const Points& points) { rp::Director::shared()->handleTouchesCancelled(points); }
  // Touches as the host sends them: view coordinates, here the design points with y flipped.
  static rp::Director::TouchPoint at(int id, rp::Point p) { return {id, p.x, 320 - p.y}; }

  // Only for slots that have a button: buttonAt() gives null for the others.
  rp::Point centreOf(int id) const { return hud_->buttonAt(id)->getPosition(); }
  Level& level() const { return *layer_->getLevel(); }
  // Only the returned flag matters here; the stick's vector is thrown away.
  bool joystickHeld() const {
    rp::Point vector;
    return layer_->getTouch(vector);
  }

  rptest::TempDir content_;
  LevelLayer* layer_ = nullptr;
  HudLayer* hud_ = nullptr;
};

// One placement: x and y pick the edge on each axis (-1 left or lower, +1 right or upper, 0
// centre), and column and row count whole icons inward from that edge.
struct IconCase {
  const char* name;
  rp::Size size;
  int x, y, column, row;
  rp::Point centre;
};

// Makes a failure message show the case's name instead of the bytes of the struct.
void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }

class PositionIconTest : public testing::TestWithParam<IconCase> {
 protected:
  // PositionIcon takes no window size, and the expected centres hold for 480 x 320, so a state
  // left in the shared director by another test must not reach these cases.
  void SetUp() override { rp::Director::shared()->reset(); }
};

// A centre is half the icon plus 1 from the edge, and each step inward adds the icon's size plus
// 1. For 60 x 40 icons, column 1 gives 30 + 1 + 61 = 92 and row 2 gives 20 + 1 + 2 * 41 = 103.
// From the right edge it is 480 - 31 = 449. A centred icon ignores its column and row. The
// odd-sized case truncates before subtracting, so 480 - 72 = 408.
TEST_P(PositionIconTest, IconsKeepAOnePointMarginToTheEdgesAndEachOther) {
  const IconCase& c = GetParam();
  EXPECT_EQ(HudLayer::PositionIcon(c.size, c.x, c.y, c.column, c.row), c.centre);
}

INSTANTIATE_TEST_SUITE_P(
    Window480x320, PositionIconTest,
    testing::Values(IconCase{"slot0LowerLeft", {60, 40}, -1, -1, 0, 0, {31, 21}},
                    IconCase{"slot4OneColumnIn", {60, 40}, -1, -1, 1, 0, {92, 21}},
                    IconCase{"slot3UpperRight", {60, 40}, +1, +1, 0, 0, {449, 299}},
                    IconCase{"slot8TwoRowsUp", {60, 40}, -1, -1, 0, 2, {31, 103}},
                    IconCase{"centre", {60, 40}, 0, 0, 3, 3, {240, 160}},
                    // 23.5 + 1 + 48 truncates to 72 and 16.5 + 1 to 17.
                    IconCase{"oddSizeTruncates", {47, 33}, +1, -1, 1, 0, {408, 17}}),
    [](const testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

// Later children are drawn on top, so the order in the scene puts the HUD over the game.
TEST_F(HudLayerTest, TheSceneShowsTheHudAboveTheGameLayer) {
  start(kFullHud.c_str());
  ASSERT_NE(hud_, nullptr);
  const auto& children = rp::Director::shared()->getRunningScene()->getChildren();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0].get(), layer_);
  EXPECT_EQ(children[1].get(), hud_);
}

TEST_F(HudLayerTest, AnAppWithoutHudHasNone) {
  start(nullptr);
  EXPECT_EQ(hud_, nullptr);
  EXPECT_EQ(rp::Director::shared()->getRunningScene()->getChildren().size(), 1u);
  // With no HUD to claim it, a touch right of the joystick zone goes straight to the level.
  began({at(1, {300, 100})});
  EXPECT_TRUE(level().getIsTouched());
}

TEST_F(HudLayerTest, AnEmptyHudDictionaryStillMakesTheLayer) {
  start("");
  ASSERT_NE(hud_, nullptr);
  EXPECT_FALSE(hud_->useButtons());
  EXPECT_EQ(hud_->getProgressBar(), nullptr);
  EXPECT_EQ(hud_->getTouchAnchor(), nullptr);
}

// The child count is taken first because hud_ points to a destroyed object once the pool has
// drained. The lookup in between proves that the old HUD is gone, so the equal count comes from
// building the HUD afresh, not from adding to the old one.
TEST_F(HudLayerTest, ABuiltSceneAgainShowsTheSameHudWithoutNewButtons) {
  start(kFullHud.c_str());
  const std::size_t children = hud_->getChildren().size();
  rp::Director::shared()->reset();
  rp::AutoreleasePool::shared().drain();
  EXPECT_EQ(HudLayer::Instance(false), nullptr) << "the HUD went with its scene";

  KITApp::runScene(LevelLayer::scene());
  HudLayer* again = HudLayer::Instance(false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getParent(), rp::Director::shared()->getRunningScene());
  EXPECT_EQ(again->getChildren().size(), children);
}

// No scene holds this HUD, so the autorelease pool has the last reference. Draining the pool
// destroys it, and the lookup must then give null and not a stale pointer.
TEST_F(HudLayerTest, AHudNoSceneTookGoesWithTheFrame) {
  start(nullptr);
  HudLayer* made = HudLayer::Instance(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(HudLayer::Instance(false), made);
  rp::AutoreleasePool::shared().drain();
  EXPECT_EQ(HudLayer::Instance(false), nullptr);
}

// The ids -1 and 9 lie outside the slots and must be answered like an empty slot, with false and
// null. Slot 3 is measured from the upper right, 480 - 21 = 459 and 320 - 16 = 304. Slot 8 stands
// two rows up the left edge, 16 + 2 * 31 = 78.
TEST_F(HudLayerTest, EachSlotKeyMakesAButtonInItsPlace) {
  start(kFullHud.c_str());
  ASSERT_NE(hud_, nullptr);
  EXPECT_TRUE(hud_->useButtons());
  // 40 x 30 buttons: a corner's centre is 21 and 16 points in, a neighbour's 41 and 31 further.
  const struct {
    int id;
    bool button;
    rp::Point centre;
  } slots[] = {{-1, false, {}},        {0, true, {21, 16}},    {1, false, {}}, {2, false, {}},
               {3, true, {459, 304}},  {4, true, {62, 16}},    {5, false, {}}, {6, false, {}},
               {7, false, {}},         {8, true, {21, 78}},    {9, false, {}}};
  for (const auto& slot : slots) {
    SCOPED_TRACE(slot.id);
    EXPECT_EQ(hud_->isButton(slot.id), slot.button);
    EXPECT_FALSE(hud_->checkButton(slot.id));
    ASSERT_EQ(hud_->buttonAt(slot.id) != nullptr, slot.button);
    if (!slot.button) continue;
    rp::ControlButton* button = hud_->buttonAt(slot.id);
    EXPECT_EQ(button->getParent(), hud_);
    EXPECT_EQ(button->getContentSize(), rp::Size(40, 30));
    EXPECT_EQ(button->getPosition(), slot.centre);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
  }
}

TEST_F(HudLayerTest, ButtonTitlesAreSmallOrangeAndUpToTheRight) {
  start(kFullHud.c_str());
  rp::LabelBMFont* title = hud_->buttonAt(0)->getTitleLabel();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "");
  EXPECT_EQ(title->getColor(), rp::Color3B(255, 128, 0));
  EXPECT_FLOAT_EQ(title->getScale(), 0.5f);
  EXPECT_EQ(title->getAnchorPoint(), rp::Point(0.35f, 0.2f));

  hud_->setButtonTitle(0, "x3");
  EXPECT_EQ(title->getString(), "x3");
  // A null title is allowed and clears the text.
  hud_->setButtonTitle(0, nullptr);
  EXPECT_EQ(title->getString(), "");
  // An id out of range or a slot with no button is ignored, and the title of slot 0 must not
  // change.
  for (int id : {-1, 1, 9}) hud_->setButtonTitle(id, "x9");
  EXPECT_EQ(title->getString(), "");
}

// One bad picture costs only its own slot: the other button is still made, and that is enough for
// useButtons().
TEST_F(HudLayerTest, ASlotWhosePictureIsMissingHasNoButton) {
  start("<key>ll</key><string>hud/missing.png</string><key>lr</key><string>hud/button.png</string>");
  EXPECT_FALSE(hud_->isButton(0));
  EXPECT_TRUE(hud_->isButton(1));
  EXPECT_TRUE(hud_->useButtons());
}

// There are two ways to poll. checkButton() only looks, so it stays true frame after frame while
// the finger is down. getButton() takes the press, after which both give false until the next
// touch-down. Releasing clears the press as well, so a tap that begins and ends between two polls
// is not seen.
TEST_F(HudLayerTest, APressIsHeldUntilReleasedAndTakenOnce) {
  start(kFullHud.c_str());
  began({at(1, centreOf(0))});
  for (int frame = 0; frame < 3; ++frame) {
    rp::Director::shared()->mainLoop(1.0f / 60);
    EXPECT_TRUE(hud_->checkButton(0)) << "checking takes nothing, frame " << frame;
  }
  EXPECT_FALSE(hud_->checkButton(4));
  EXPECT_FALSE(joystickHeld()) << "the button took the touch in the joystick zone";
  EXPECT_FALSE(level().getIsTouched());
  ended({at(1, centreOf(0))});
  EXPECT_FALSE(hud_->checkButton(0));
  EXPECT_FALSE(hud_->getButton(0));

  began({at(2, centreOf(0))});
  EXPECT_TRUE(hud_->getButton(0));
  EXPECT_FALSE(hud_->getButton(0)) << "the press was taken, although the finger is still down";
  EXPECT_FALSE(hud_->checkButton(0)) << "taking the press takes it for checking too";
  ended({at(2, centreOf(0))});
  began({at(3, centreOf(0))});
  EXPECT_TRUE(hud_->getButton(0)) << "the next touch-down is a new press";
  ended({at(3, centreOf(0))});

  began({at(4, centreOf(0))});
  ended({at(4, centreOf(0))});
  EXPECT_FALSE(hud_->getButton(0)) << "a press released before any poll leaves nothing to take";
}

// The three endings run one after another on the same HUD, so each pass also needs the one before
// it to have left the button released.
TEST_F(HudLayerTest, EveryWayAPressEndsReleasesTheButton) {
  start(kFullHud.c_str());
  const rp::Point away(300, 200);
  for (const char* way : {"insideUp", "outsideUp", "cancel"}) {
    SCOPED_TRACE(way);
    const std::string how(way);
    began({at(1, centreOf(3))});
    ASSERT_TRUE(hud_->checkButton(3));
    if (how == "insideUp") ended({at(1, centreOf(3))});
    if (how == "outsideUp") {
      // Sliding off does not release the button. It keeps the touch until the finger lifts,
      // wherever that happens.
      moved({at(1, away)});
      EXPECT_TRUE(hud_->checkButton(3)) << "held while the finger slides off";
      ended({at(1, away)});
    }
    if (how == "cancel") cancelled({at(1, centreOf(3))});
    EXPECT_FALSE(hud_->checkButton(3));
    EXPECT_FALSE(hud_->getButton(3));
    EXPECT_FALSE(level().getIsTouched()) << "the button's touch never reaches the level";
  }
}

// Each button follows its own touch id, so lifting one finger must not release the other button.
TEST_F(HudLayerTest, TwoButtonsHeldAtOnceAreBothHeld) {
  start(kFullHud.c_str());
  began({at(1, centreOf(0))});
  began({at(2, centreOf(4))});
  EXPECT_TRUE(hud_->checkButton(0));
  EXPECT_TRUE(hud_->checkButton(4));
  ended({at(1, centreOf(0))});
  EXPECT_FALSE(hud_->checkButton(0));
  EXPECT_TRUE(hud_->checkButton(4));
}

// Slot 0 lies inside the joystick zone, which is what makes the fall-through visible: with the
// button off, the same point starts the stick instead.
TEST_F(HudLayerTest, ADisabledButtonIsHiddenAndLetsTouchesThrough) {
  start(kFullHud.c_str());
  hud_->enableButton(0, false);
  EXPECT_FALSE(hud_->buttonAt(0)->isVisible());
  EXPECT_FALSE(hud_->buttonAt(0)->isEnabled());
  EXPECT_TRUE(hud_->isButton(0)) << "a disabled button is still a button";
  began({at(1, centreOf(0))});
  EXPECT_FALSE(hud_->checkButton(0));
  EXPECT_TRUE(joystickHeld()) << "the touch fell through to the joystick zone";
  ended({at(1, centreOf(0))});

  // Enabling shows the button again, and it needs a new touch-down to be pressed.
  hud_->enableButton(0, true);
  EXPECT_TRUE(hud_->buttonAt(0)->isVisible());
  began({at(2, centreOf(0))});
  EXPECT_TRUE(hud_->checkButton(0));
  for (int id : {-1, 1, 9}) hud_->enableButton(id, false);
  EXPECT_TRUE(hud_->buttonAt(0)->isVisible());
}

// Both fingers are still down when the level loads and no touch end is sent, so it is the load
// itself that has to drop the press, the stick and the moved pictures.
TEST_F(HudLayerTest, ALevelLoadForgetsThePressesAndCentresTheJoystick) {
  start(kFullHud.c_str());
  began({at(1, centreOf(0))});
  began({at(2, {100, 100})});
  ASSERT_EQ(hud_->getTouchAnchor()->getPosition(), rp::Point(100, 100));

  layer_->loadLevel("");
  EXPECT_FALSE(hud_->checkButton(0));
  EXPECT_FALSE(hud_->getButton(0));
  EXPECT_EQ(hud_->getTouchAnchor()->getPosition(), hud_->getTouchRest());
  EXPECT_EQ(hud_->getTouchKnob()->getPosition(), hud_->getTouchRest());
  EXPECT_FALSE(joystickHeld());
}

// The 60 x 10 frame is centred at 480 - 31 = 449 and 320 - 6 = 314. The fill is anchored at its
// upper left corner, on the frame's own corner: 449 - 30 = 419 and 314 + 5 = 319. Scaling its x
// from 0 therefore makes it grow to the right from a fixed left edge.
TEST_F(HudLayerTest, TheProgressBarSitsInTheUpperRightCornerAndStartsHidden) {
  start(kFullHud.c_str());
  rp::Sprite* bar = hud_->getProgressBar();
  rp::Sprite* fill = hud_->getProgressFill();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(bar->getPosition(), rp::Point(449, 314));
  EXPECT_EQ(fill->getAnchorPoint(), rp::Point(0, 1));
  EXPECT_EQ(fill->getPosition(), rp::Point(419, 319));
  EXPECT_FLOAT_EQ(fill->getScaleX(), 0);
  EXPECT_FLOAT_EQ(bar->getScale(), 0);
  const auto& children = hud_->getChildren();
  EXPECT_LT(std::find(children.begin(), children.end(), fill), std::find(children.begin(), children.end(), bar))
      << "the frame is drawn over the fill";
}

// The fraction passed in and the scales expected from it: fill is the fill's x scale, bar the
// scale of the frame on both axes.
struct ProgressCase {
  const char* name;
  float fraction;
  float fill;
  float bar;
};

void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

// The base is already a complete fixture, so the parameter comes in through the interface and not
// through TestWithParam.
class ProgressTest : public HudLayerTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, TheFillGrowsWithTheFraction) {
  const ProgressCase& c = GetParam();
  start(kFullHud.c_str());
  // Shows the bar first, since it starts hidden: the cases that expect 0 then have to hide it and
  // cannot pass on the starting state.
  hud_->updateProgress(0.5f);
  hud_->updateProgress(c.fraction);
  EXPECT_FLOAT_EQ(hud_->getProgressFill()->getScaleX(), c.fill);
  EXPECT_FLOAT_EQ(hud_->getProgressFill()->getScaleY(), 1);
  EXPECT_FLOAT_EQ(hud_->getProgressBar()->getScaleX(), c.bar);
  EXPECT_FLOAT_EQ(hud_->getProgressBar()->getScaleY(), c.bar);
}

// Below 0.01 both the fill and the frame go to 0, so 0.005 hides the bar while 0.01 still shows
// it. Above 1 the fill stops at 1, so it never runs past the frame. A value that is not a number
// counts as nothing.
INSTANTIATE_TEST_SUITE_P(Fractions, ProgressTest,
                         testing::Values(ProgressCase{"half", 0.5f, 0.5f, 1}, ProgressCase{"small", 0.01f, 0.01f, 1},
                                         ProgressCase{"belowAHundredth", 0.005f, 0, 0},
                                         ProgressCase{"zero", 0, 0, 0}, ProgressCase{"negative", -0.3f, 0, 0},
                                         ProgressCase{"full", 1, 1, 1}, ProgressCase{"overFull", 1.7f, 1, 1},
                                         ProgressCase{"notANumber", std::numeric_limits<float>::quiet_NaN(), 0, 0}),
                         [](const testing::TestParamInfo<ProgressCase>& info) {
                           return std::string(info.param.name);
                         });

// The "hud" entries to start with, and whether each pair of pictures should come out of them.
struct PartialCase {
  const char* name;
  const char* entries;
  bool progress;
  bool joystick;
};

void PrintTo(const PartialCase& c, std::ostream* out) { *out << c.name; }

class PartialHudTest : public HudLayerTest, public testing::WithParamInterface<PartialCase> {};

TEST_P(PartialHudTest, AProgressBarOrJoystickNeedsBothItsPictures) {
  const PartialCase& c = GetParam();
  start(c.entries);
  EXPECT_EQ(hud_->getProgressBar() != nullptr, c.progress);
  EXPECT_EQ(hud_->getProgressFill() != nullptr, c.progress);
  EXPECT_EQ(hud_->getTouchAnchor() != nullptr, c.joystick);
  EXPECT_EQ(hud_->getTouchKnob() != nullptr, c.joystick);
  const std::size_t children = hud_->getChildren().size();
  // Counting the children also catches a sprite that was added although its getter gives null.
  EXPECT_EQ(children, (c.progress ? 2u : 0u) + (c.joystick ? 2u : 0u)) << "no half bar and no lone knob";

  // Called directly so that they run with the pictures absent too. They must then do nothing,
  // neither fail on a null sprite nor create one.
  hud_->updateProgress(0.5f);
  hud_->beginTouch(rp::Point(10, 10));
  hud_->updateTouch(rp::Point(20, 10));
  hud_->cancelTouch();
  EXPECT_EQ(hud_->getChildren().size(), children);
}

// A pair is refused when either key is absent, and also when the key is there but its picture
// cannot be found.
INSTANTIATE_TEST_SUITE_P(
    Entries, PartialHudTest,
    testing::Values(PartialCase{"fillWithoutBar", "<key>fill</key><string>hud/fill.png</string>", false, false},
                    PartialCase{"barWithoutFill", "<key>bar</key><string>hud/bar.png</string>", false, false},
                    PartialCase{"barPictureMissing",
                                "<key>bar</key><string>hud/none.png</string><key>fill</key><string>hud/fill.png</string>",
                                false, false},
                    PartialCase{"knobWithoutBase", "<key>touch</key><string>hud/knob.png</string>", false, false},
                    PartialCase{"baseWithoutKnob", "<key>touchAnchor</key><string>hud/anchor.png</string>", false,
                                false},
                    PartialCase{"bothPairs",
                                "<key>bar</key><string>hud/bar.png</string><key>fill</key><string>hud/fill.png</string>"
                                "<key>touchAnchor</key><string>hud/anchor.png</string>"
                                "<key>touch</key><string>hud/knob.png</string>",
                                true, true}),
    [](const testing::TestParamInfo<PartialCase>& info) { return std::string(info.param.name); });

// The scale comes from the picture's size: a radius of 32 is 64 points across, and 64 / 16 = 4.
// The knob's 2.5 makes it 40 points wide, smaller than the base, so the base stays visible around
// it.
TEST_F(HudLayerTest, TheJoystickImagesRestLowerLeftAtTheStickRadius) {
  start(kFullHud.c_str());
  rp::Sprite* base = hud_->getTouchAnchor();
  rp::Sprite* knob = hud_->getTouchKnob();
  ASSERT_NE(base, nullptr);
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(hud_->getTouchRest(), rp::Point(72, 80));
  EXPECT_EQ(base->getPosition(), hud_->getTouchRest());
  EXPECT_EQ(knob->getPosition(), hud_->getTouchRest());
  // A 16-point base shown with the stick's 32-point radius.
  EXPECT_FLOAT_EQ(base->getScale(), 4);
  EXPECT_FLOAT_EQ(knob->getScale(), 2.5f);
  const auto& children = hud_->getChildren();
  EXPECT_LT(std::find(children.begin(), children.end(), base), std::find(children.begin(), children.end(), knob))
      << "the knob is drawn over the base";
}

// The base jumps to where the finger lands and stays there; only the knob follows the finger. A
// move of 100 points to the right is cut to 32, so the knob stops at 100 + 32 = 132. Ending and
// cancelling must both bring the two pictures back to rest.
TEST_F(HudLayerTest, TheJoystickImagesFollowTheStickTouch) {
  start(kFullHud.c_str());
  rp::Sprite* base = hud_->getTouchAnchor();
  rp::Sprite* knob = hud_->getTouchKnob();
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "ended");
    began({at(1, {100, 100})});
    EXPECT_EQ(base->getPosition(), rp::Point(100, 100));
    EXPECT_EQ(knob->getPosition(), rp::Point(100, 100));

    moved({at(1, {200, 100})});
    EXPECT_EQ(base->getPosition(), rp::Point(100, 100));
    EXPECT_EQ(knob->getPosition(), rp::Point(132, 100)) << "clipped to the stick's radius";

    if (cancel) {
      cancelled({at(1, {200, 100})});
    } else {
      ended({at(1, {200, 100})});
    }
    EXPECT_EQ(base->getPosition(), hud_->getTouchRest());
    EXPECT_EQ(knob->getPosition(), hud_->getTouchRest());
  }
}

// The zone is judged where the touch begins. This one starts outside it and belongs to the level,
// so its moves leave the stick alone.
TEST_F(HudLayerTest, ATouchOutsideTheZoneLeavesTheJoystickImagesAtRest) {
  start(kFullHud.c_str());
  began({at(1, {300, 100})});
  moved({at(1, {320, 100})});
  EXPECT_EQ(hud_->getTouchAnchor()->getPosition(), hud_->getTouchRest());
  EXPECT_EQ(hud_->getTouchKnob()->getPosition(), hud_->getTouchRest());
  EXPECT_TRUE(level().getIsTouched());
}

// Whether tilt is on depends on two things, the sport of the level and whether the HUD has any
// buttons. A HUD with only a progress bar leaves tilt in charge.
TEST_F(HudLayerTest, ButtonsReplaceTiltInShootingLevels) {
  const struct {
    const char* name;
    const char* entries;
    bool tilt;
  } cases[] = {{"buttons", "<key>ll</key><string>hud/button.png</string>", false},
               {"noButtons", "<key>bar</key><string>hud/bar.png</string><key>fill</key><string>hud/fill.png</string>",
                true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.entries);
    EXPECT_EQ(hud_->useButtons(), !c.tilt);
    layer_->loadLevel("range");
    ASSERT_EQ(level().getSport(), kSportShoot);
    EXPECT_EQ(layer_->isAccelerometerEnabled(), c.tilt);
    // In the case without buttons this follows a level that had tilt on, so it also checks that
    // loading another level switches it off.
    layer_->loadLevel("field");
    EXPECT_FALSE(layer_->isAccelerometerEnabled()) << "tilt only ever steers a shooting level";
    // start() runs once per case inside a single test, so the old game must be gone first. The
    // scene is dropped, then the layer's shared instance, and the drain comes last to destroy what
    // those two steps released; otherwise the next lookup could find the previous HUD.
    rp::Director::shared()->reset();
    LevelLayer::resetForTesting();
    rp::AutoreleasePool::shared().drain();
  }
}

}  // namespace
