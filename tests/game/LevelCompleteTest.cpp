/*
 * Ends levels through the game layer's onLevelComplete, whose first argument is the result and
 * whose second asks for darkening, then reads back what that left behind. Three effects are
 * followed: the result kept in the settings, the decision whether the next tap leaves the level or
 * replays it, and the overlay with its two labels. Loading a level clears the result and the exit
 * decision but not the count of failures, so the order of loads and completions matters.
 */
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "LevelLayerProbe.h"
#include "LevelProbe.h"
#include "engine/io/SettingsStore.h"

namespace {

using LevelCompleteTest = FlowFixture;

TEST_F(LevelCompleteTest, SuccessStoresTheVersionTheLevelAndTheResult) {
  layer_->onLevelComplete(true, true);

  EXPECT_EQ(stored("version"), "7");
  EXPECT_EQ(stored("field"), "complete");
  EXPECT_EQ(stored("track"), "<none>");
  EXPECT_EQ(stored("lastResult"), "success");
  EXPECT_EQ(LevelLayer::getUserInfoString(3), "success");
  EXPECT_EQ(LevelLayer::getMaxLevel(), 1);
}

// A failure must not touch progress: the level's key stays absent and the highest level stays 0,
// where a success takes it to 1.
TEST_F(LevelCompleteTest, FailureStoresOnlyTheResult) {
  layer_->onLevelComplete(false, true);

  EXPECT_EQ(stored("lastResult"), "fail");
  EXPECT_EQ(stored("version"), "<none>");
  EXPECT_EQ(stored("field"), "<none>");
  EXPECT_EQ(LevelLayer::getMaxLevel(), 0);
}

TEST_F(LevelCompleteTest, SuccessMarksTheCurrentLevelNotTheFirst) {
  LevelLayer::setCurrentLevel(2);
  layer_->loadLevel("");
  layer_->onLevelComplete(true, true);

  EXPECT_EQ(stored("track"), "complete");
  EXPECT_EQ(stored("field"), "<none>");
}

// Until a completion comes, a freshly loaded level reports "cancel", so an earlier "fail" is not
// taken for the result of the new play.
TEST_F(LevelCompleteTest, LoadingALevelClearsTheResultAgain) {
  layer_->onLevelComplete(false, true);
  layer_->loadLevel("");
  EXPECT_EQ(stored("lastResult"), "");
  EXPECT_EQ(LevelLayer::getUserInfoString(3), "cancel");
}

// One completion after another, each replayed as the level does after the tap; 'S' is a success,
// 'F' a failure.
struct ExitCase {
  const char* name;
  // The limit on failures: the one that brings the count to this number leaves the level. With -1
  // the failures are not counted at all.
  int exitOnFailCount;
  std::string results;
  std::vector<bool> exits;
  std::vector<int> counts;
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class ExitOnFailTest : public FlowFixture, public testing::WithParamInterface<ExitCase> {};

// A load comes before each completion, since it takes the exit back to false while the count runs
// on. The sizes are checked first because one index walks all three lists.
TEST_P(ExitOnFailTest, DecidesWhetherTheNextTapLeaves) {
  const ExitCase& c = GetParam();
  ASSERT_EQ(c.results.size(), c.exits.size());
  ASSERT_EQ(c.results.size(), c.counts.size());
  LevelLayerProbe::setExitOnFailCount(*layer_, c.exitOnFailCount);
  for (std::size_t i = 0; i < c.results.size(); ++i) {
    layer_->loadLevel("");
    EXPECT_FALSE(LevelLayer::isCurrentLevelExit()) << "completion " << i;
    layer_->onLevelComplete(c.results[i] == 'S', true);
    EXPECT_EQ(LevelLayer::isCurrentLevelExit(), c.exits[i]) << "completion " << i;
    EXPECT_EQ(layer_->getCompleteCount(), c.counts[i]) << "completion " << i;
  }
}

// With a limit of 3, three failures count 1, 2 and then 0: the third meets the limit, sets the
// exit and starts the count again. A success sets the exit too and returns the count to 0, so
// "FSF" ends at 1. With a limit of 0 the count stays 0 and still matches, so the first failure
// already leaves.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ExitOnFailTest,
    testing::Values(ExitCase{"thirdFailLeaves", 3, "FFF", {false, false, true}, {1, 2, 0}},
                    ExitCase{"countStartsAgain", 3, "FFFFF", {false, false, true, false, false}, {1, 2, 0, 1, 2}},
                    ExitCase{"successLeavesAndResets", 3, "FSF", {false, true, false}, {1, 0, 1}},
                    ExitCase{"everyFailLeavesAtOne", 1, "FF", {true, true}, {0, 0}},
                    ExitCase{"zeroMatchesTheUntouchedCount", 0, "FF", {true, true}, {0, 0}},
                    ExitCase{"withoutCountFailsReplay", -1, "FFFF", {false, false, false, false}, {0, 0, 0, 0}},
                    ExitCase{"withoutCountSuccessLeaves", -1, "FS", {false, true}, {0, 0}}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(LevelCompleteTest, TheAppProfileCountIsTheOneInForce) {
  ASSERT_EQ(layer_->getExitOnFailCount(), 3);
  layer_->onLevelComplete(false, true);
  layer_->onLevelComplete(false, true);
  EXPECT_FALSE(layer_->getIsExit());
  layer_->onLevelComplete(false, true);
  EXPECT_TRUE(layer_->getIsExit());
}

TEST_F(LevelCompleteTest, TheCountSurvivesLevelLoadsButTheExitDoesNot) {
  layer_->onLevelComplete(false, true);
  layer_->onLevelComplete(false, true);
  layer_->onLevelComplete(false, true);
  ASSERT_TRUE(layer_->getIsExit());
  layer_->loadLevel("");
  EXPECT_FALSE(layer_->getIsExit());

  // The third failure put the count back to 0, so this one makes it 1, and the load leaves it
  // there.
  layer_->onLevelComplete(false, true);
  layer_->loadLevel("");
  EXPECT_EQ(layer_->getCompleteCount(), 1);
}

TEST_F(LevelCompleteTest, TheResultScreenDarkensToHalfOpacityAndStays) {
  layer_->onLevelComplete(false, true);
  rp::Node* shown = overlay();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getOpacity(), 0);
  runFrames(30);
  // Strictly between the ends at frame 30, so a jump to the final value would fail just as a fade
  // that never starts would.
  EXPECT_GT(shown->getOpacity(), 0);
  EXPECT_LT(shown->getOpacity(), 128);
  runFrames(90);
  EXPECT_EQ(overlay(), shown);
  EXPECT_EQ(shown->getOpacity(), 128);
}

TEST_F(LevelCompleteTest, WithoutDarkeningTheOverlayStaysClearButTheLabelsAppear) {
  layer_->onLevelComplete(true, false);
  rp::Node* shown = overlay();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->numberOfRunningActions(), 0u);
  runFrames(180);
  EXPECT_EQ(shown->getOpacity(), 0);
  const auto shownLabels = labels();
  ASSERT_EQ(shownLabels.size(), 2u);
  EXPECT_EQ(shownLabels[0]->getOpacity(), 255);
  EXPECT_EQ(shownLabels[1]->getOpacity(), 255);
}

TEST_F(LevelCompleteTest, FailureShowsTheFailureMessageAndTheInstructionSoon) {
  layer_->onLevelComplete(false, true);
  const auto shown = labels();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->getString(), "Bummer!");
  EXPECT_FLOAT_EQ(shown[0]->getPositionX(), 240);
  EXPECT_FLOAT_EQ(shown[0]->getPositionY(), 0.66f * 320);
  EXPECT_EQ(shown[0]->getAlignment(), rp::TextAlignment::Left);
  EXPECT_EQ(shown[0]->getZOrder(), 1);
  EXPECT_EQ(shown[1]->getString(), "Tap anywhere to try again");
  EXPECT_FLOAT_EQ(shown[1]->getPositionX(), 240);
  EXPECT_FLOAT_EQ(shown[1]->getPositionY(), 80);
  EXPECT_FLOAT_EQ(shown[1]->getScale(), 0.5f);
  EXPECT_EQ(shown[1]->getZOrder(), 1);
  for (const rp::LabelBMFont* label : shown) {
    EXPECT_EQ(label->getColor(), (rp::Color3B{224, 216, 216}));
    EXPECT_EQ(label->getOpacity(), 0);
  }

  // Both labels start at 0 but the instruction waits: at frame 24 only the message is fading in,
  // and by frame 66 both are full.
  runFrames(24);
  EXPECT_EQ(shown[1]->getOpacity(), 0) << "still waiting";
  EXPECT_GT(shown[0]->getOpacity(), 0);
  runFrames(42);
  EXPECT_EQ(shown[0]->getOpacity(), 255);
  EXPECT_EQ(shown[1]->getOpacity(), 255);
}

TEST_F(LevelCompleteTest, SuccessHoldsTheInstructionBackForTwoSeconds) {
  layer_->onLevelComplete(true, true);
  const auto shown = labels();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FLOAT_EQ(shown[0]->getPositionY(), 240);
  EXPECT_EQ(shown[1]->getString(), "Tap anywhere to continue");
  EXPECT_FLOAT_EQ(shown[1]->getPositionY(), 80);

  runFrames(114);
  EXPECT_EQ(shown[0]->getOpacity(), 255);
  EXPECT_EQ(shown[1]->getOpacity(), 0);
  runFrames(42);
  EXPECT_EQ(shown[1]->getOpacity(), 255);
}

TEST_F(LevelCompleteTest, SuccessWithoutScoreShowsEachSuccessMessage) {
  ASSERT_EQ(LevelLayer::getSuccessMessageCount(), 3);
  const std::set<std::string> messages = {"Made it!", "Good job!", "Excellent!"};
  std::set<std::string> seen;
  // A fixed seed makes the drand48 family give the same numbers on each run. With three equally
  // likely messages, 60 draws would miss one with a chance of about 3 x (2/3)^60, less than one in
  // ten billion.
  srand48(11);
  for (int i = 0; i < 60; ++i) {
    layer_->showLevelComplete(true);
    const auto shown = labels();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(messages.count(shown[0]->getString())) << shown[0]->getString();
    seen.insert(shown[0]->getString());
  }
  EXPECT_EQ(seen, messages);
}

struct ScoreCase {
  const char* name;
  bool success;
  int score;
  int storedMaxScore;
  const char* text;
};

void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.name; }

class ResultScoreTest : public FlowFixture, public testing::WithParamInterface<ScoreCase> {};

TEST_P(ResultScoreTest, AScoreReplacesTheMessage) {
  const ScoreCase& c = GetParam();
  if (c.storedMaxScore >= 0) rp::SettingsStore::shared().setIntegerForKey("maxScore", c.storedMaxScore);
  // The probe sets the score without onScore's update of the stored maximum, which is why a score
  // of 5 with nothing stored reads "Max score: -1".
  LevelProbe::setScore(*layer_->getLevel(), c.score);
  layer_->onLevelComplete(c.success, true);
  const auto shown = labels();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->getString(), c.text);
  EXPECT_EQ(shown[0]->getLineCount(), c.score > 0 ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ResultScoreTest,
    testing::Values(ScoreCase{"successWithMax", true, 120, 300, "Score: 120\nMax score: 300"},
                    ScoreCase{"successWithoutMax", true, 5, -1, "Score: 5\nMax score: -1"},
                    ScoreCase{"failureWithScore", false, 42, 42, "Score: 42\nMax score: 42"},
                    ScoreCase{"failureWithoutScore", false, 0, 300, "Bummer!"},
                    ScoreCase{"negativeScoreKeepsTheMessage", false, -3, 300, "Bummer!"}),
    [](const testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

TEST_F(LevelCompleteTest, TheResultScreenZoomsBackAndCoversTheScreen) {
  layer_->setZoom(2);
  layer_->onLevelComplete(false, true);
  EXPECT_FLOAT_EQ(layer_->getScale(), LevelLayer::getZoom());
  ASSERT_NE(overlay(), nullptr);
  // The overlay undoes the layer's scale, so that it keeps the screen's size: at a zoom of 0.5 it
  // would be scaled by 2, and 0.5 x 2 = 1.
  EXPECT_FLOAT_EQ(overlay()->getScale(), 1 / LevelLayer::getZoom());
}

// No load comes between the two completions, so the second has to take away the first overlay and
// its labels itself.
TEST_F(LevelCompleteTest, ALaterResultReplacesTheOverlay) {
  layer_->onLevelComplete(false, true);
  layer_->onLevelComplete(false, true);
  int overlays = 0;
  for (const auto& child : layer_->getChildren()) overlays += child->getTag() == LevelLayer::kFadeLayerTag;
  EXPECT_EQ(overlays, 1);
  EXPECT_EQ(labels().size(), 2u);
}

}  // namespace
