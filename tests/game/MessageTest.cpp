/*
 * Checks the message shown over a level: how its text is broken into lines, where it is placed,
 * how it fades in, and what a later or an empty message does to it. Each test goes through
 * setMessage, whose second argument asks for a pause, and then looks at the overlay, the labels or
 * the level's state.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "FlowFixture.h"

namespace {

using MessageTest = FlowFixture;

// A text with the string its label must show and the number of lines that makes. The separate name
// is needed because the texts hold characters that GoogleTest does not allow in a test's name.
struct LineCase {
  const char* name;
  const char* text;
  const char* shown;
  std::size_t lines;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class MessageLineTest : public FlowFixture, public testing::WithParamInterface<LineCase> {};

TEST_P(MessageLineTest, EveryDollarButATrailingOneBreaksTheLine) {
  const LineCase& c = GetParam();
  layer_->setMessage(c.text, false);
  const auto shown = labels();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->getString(), c.shown);
  EXPECT_EQ(shown[0]->getLineCount(), c.lines);
}

// In "$A$$i$" the first three dollars become breaks and the last one stays, which leaves an empty
// line, "A", another empty line and "i$": four lines. A lone "$" is itself the trailing one and is
// kept.
INSTANTIATE_TEST_SUITE_P(Texts, MessageLineTest,
                         testing::Values(LineCase{"twoLines", "Jump$over it", "Jump\nover it", 2},
                                         LineCase{"trailingStays", "Go$", "Go$", 1},
                                         LineCase{"onlyTrailing", "$", "$", 1},
                                         LineCase{"leadingAndRepeated", "$A$$i$", "\nA\n\ni$", 4},
                                         LineCase{"noDollar", "AVi", "AVi", 1}),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(MessageTest, AMessageIsCentredOverAClearOverlayAndFadesIn) {
  layer_->setMessage("Jump$over it", false);
  rp::Node* shown = overlay();
  ASSERT_NE(shown, nullptr);
  // The overlay runs no action of its own; only the label fades.
  EXPECT_EQ(shown->numberOfRunningActions(), 0u);
  const auto message = labels();
  ASSERT_EQ(message.size(), 1u);
  EXPECT_EQ(message[0]->getAlignment(), rp::TextAlignment::Center);
  EXPECT_FLOAT_EQ(message[0]->getScale(), 0.6f);
  EXPECT_FLOAT_EQ(message[0]->getPositionX(), 240);
  // About two thirds of the way up a 320-point window, at 214.4.
  EXPECT_FLOAT_EQ(message[0]->getPositionY(), 0.67f * 320);
  EXPECT_EQ(message[0]->getColor(), (rp::Color3B{224, 216, 216}));
  EXPECT_EQ(message[0]->getOpacity(), 0);

  runFrames(31);
  EXPECT_EQ(shown->getOpacity(), 0);
  EXPECT_EQ(message[0]->getOpacity(), 255);
}

TEST_F(MessageTest, AnEmptyMessageTakesTheShownOneAway) {
  layer_->setMessage("Jump", false);
  ASSERT_NE(overlay(), nullptr);
  layer_->setMessage("", false);
  EXPECT_EQ(overlay(), nullptr);
}

TEST_F(MessageTest, ALaterMessageReplacesTheFirst) {
  layer_->setMessage("Jump", false);
  layer_->setMessage("Wait", false);
  const auto shown = labels();
  // A count of one shows that the old label was removed and not just covered.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->getString(), "Wait");
}

TEST_F(MessageTest, PauseStopsTheLevelAndDropsItsTouch) {
  // The touch is begun first so that its loss can be seen. The next test does the same without the
  // pause and must keep it.
  layer_->getLevel()->onTouchBegan(rp::Point(300, 100));
  layer_->setMessage("Wait", true);
  EXPECT_TRUE(layer_->getLevel()->getIsPaused());
  EXPECT_FALSE(layer_->getLevel()->getIsTouched());
}

TEST_F(MessageTest, WithoutPauseTheLevelRunsOn) {
  layer_->getLevel()->onTouchBegan(rp::Point(300, 100));
  layer_->setMessage("Wait", false);
  EXPECT_FALSE(layer_->getLevel()->getIsPaused());
  EXPECT_TRUE(layer_->getLevel()->getIsTouched());
}

TEST_F(MessageTest, AnEmptyMessageDoesNotPause) {
  // An empty text wins over the pause flag: with no message on the screen the level has nothing to
  // wait for.
  layer_->setMessage("", true);
  EXPECT_FALSE(layer_->getLevel()->getIsPaused());
}

}  // namespace
