/*
 * Feeds the beginning, the moves and the end of a touch to a level and checks whether they make a
 * tap, a swipe or nothing. The position can be read while the touch lasts; its result waits after
 * the end until a take call fetches it and clears the state, so nothing is delivered twice.
 * Pausing drops a running touch, and a new touch lets the level go on.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "ProbeObject.h"

namespace {

using WorldTest = LevelFixture;

// One touch from start to end, held for heldSeconds. With askPressed the test asks for a long
// press before the release, since that question can itself change how the touch ends.
struct Gesture {
  const char* name;
  rp::Point start;
  rp::Point end;
  double heldSeconds;
  bool askPressed;
  bool tap;
  b2Vec2 swipe;
};

class LevelTouchTest : public LevelFixture, public testing::WithParamInterface<Gesture> {};

TEST_P(LevelTouchTest, AnEndedTouchIsATapASwipeOrNothing) {
  const Gesture& gesture = GetParam();
  Level& level = load("layers");
  level.onTouchBegan(gesture.start);
  // Moves the engine's clock forward, so the hold takes no real time.
  rp::Clock::advance(gesture.heldSeconds);
  // The answer is dropped because only the effect counts: asked after 0.25 s, the touch becomes a
  // long press and ends as nothing, while after 0.15 s it can still end as a tap.
  if (gesture.askPressed) level.getIsPressed();
  level.onTouchEnded(gesture.end);

  EXPECT_FALSE(level.getIsTouched());
  EXPECT_EQ(level.getTouchPosition(), rp::Point());
  EXPECT_EQ(level.getIsTap(), gesture.tap);
  EXPECT_EQ(level.getSwipe(), gesture.swipe);
}

// Ten points are taken off the vertical distance whatever its sign: 25 up gives 15, 25 down gives
// -35. Sideways distance alone makes no swipe, so 200 across and 5 up is a tap. Rounding comes
// last: 10.5 becomes 11, and 30.5 - 10 = 20.5 becomes 21.
INSTANTIATE_TEST_SUITE_P(
    Gestures, LevelTouchTest,
    testing::Values(Gesture{"SidewaysIsATap", {100, 100}, {300, 105}, 0.05, false, true, {0, 0}},
                    Gesture{"UpIsASwipeShortenedByTheThreshold", {100, 100}, {140, 125}, 0.05, false, false, {40, 15}},
                    Gesture{"DownTooLosesTheThreshold", {100, 100}, {90, 75}, 0.05, false, false, {-10, -35}},
                    Gesture{"HalvesRoundAwayFromZero", {0.25f, 100}, {10.75f, 130.5f}, 0.05, false, false, {11, 21}},
                    Gesture{"AskedLongPressIsNothing", {100, 100}, {100, 100}, 0.25, true, false, {0, 0}},
                    Gesture{"AskedTooEarlyStillTaps", {100, 100}, {100, 100}, 0.15, true, true, {0, 0}},
                    Gesture{"UnaskedLongPressStillSwipes", {100, 100}, {100, 150}, 0.25, false, false, {0, 40}}),
    [](const testing::TestParamInfo<Gesture>& info) { return info.param.name; });

TEST_F(WorldTest, TheTouchPositionFollowsTheTouchAndIsTakenOnce) {
  Level& level = load("layers");
  level.onTouchMoved({5, 5});
  EXPECT_EQ(level.getTouchPosition(), rp::Point()) << "a move without a touch is ignored";

  level.onTouchBegan({40, 50});
  level.onTouchMoved({60, 70});
  EXPECT_TRUE(level.getIsTouched());
  EXPECT_EQ(level.getTouchPosition(), rp::Point(60, 70));

  rp::Point taken;
  ASSERT_TRUE(level.takeTouchPosition(taken));
  EXPECT_EQ(taken, rp::Point(60, 70));
  EXPECT_FALSE(level.getIsTouched());
  EXPECT_FALSE(level.takeTouchPosition(taken));

  level.onTouchEnded({60, 70});
  EXPECT_FALSE(level.getIsTap()) << "the take ended the touch";
}

TEST_F(WorldTest, TakingATapOrASwipeClearsTheWholeTouchState) {
  Level& level = load("layers");
  level.onTouchBegan({10, 10});
  level.onTouchEnded({10, 12});
  b2Vec2 swipe;
  // A take that finds nothing of its kind leaves the state alone, so the tap is still there for
  // the next line.
  EXPECT_FALSE(level.takeSwipe(swipe));
  EXPECT_TRUE(level.takeTap());
  EXPECT_FALSE(level.takeTap());

  level.onTouchBegan({10, 10});
  level.onTouchEnded({10, 40});
  EXPECT_FALSE(level.takeTap());
  ASSERT_TRUE(level.takeSwipe(swipe));
  // Thirty points up, less the ten of the threshold.
  EXPECT_EQ(swipe, b2Vec2(0, 20));
  EXPECT_FALSE(level.takeSwipe(swipe));
}

TEST_F(WorldTest, PausingClearsTheTouchAndATouchUnpauses) {
  Level& level = load("layers");
  level.onTouchBegan({10, 10});
  level.pause(true);
  EXPECT_FALSE(level.getIsTouched());

  const double before = level.getTimeAccumulator();
  level.update(0.02f);
  EXPECT_TRUE(level.getIsPaused());
  EXPECT_EQ(level.getTimeAccumulator(), before) << "a paused frame runs nothing";

  level.onTouchBegan({10, 10});
  level.update(0.02f);
  EXPECT_FALSE(level.getIsPaused());
  EXPECT_EQ(level.getTimeAccumulator(), before) << "the unpausing frame runs nothing either";
  level.update(0.02f);
  EXPECT_GT(level.getTimeAccumulator(), before);
}

}  // namespace
