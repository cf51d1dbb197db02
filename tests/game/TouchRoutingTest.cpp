/*
 * Sends touches through the director and checks whether the level layer gives them to its joystick
 * or to the level. A touch that begins in the lower left takes the stick, and its id then decides
 * where its later moves and its end go; other touches reach the level, which turns them into taps
 * and swipes. Further tests cover the stick's radius, a second finger, cancelling, and what
 * becomes of a held stick when the level is completed, replaced or unloaded.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "LevelLayerProbe.h"
#include "LevelProbe.h"
#include "engine/scene/Touch.h"

namespace {

class TouchRoutingTest : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    // The switch is static and one zone case turns it off, so it is set again before each test.
    LevelLayer::kDoJoystick = true;
  }

  using Points = std::vector<rp::Director::TouchPoint>;

  // These four go through the director rather than calling the layer, so the tests also cover the
  // way a touch takes to reach it.
  static void began(const Points& points) { rp::Director::shared()->handleTouchesBegan(points); }
  static void moved(const Points& points) { rp::Director::shared()->handleTouchesMoved(points); }
  static void ended(const Points& points) { rp::Director::shared()->handleTouchesEnded(points); }
  static void cancelled(const Points& points) { rp::Director::shared()->handleTouchesCancelled(points); }

  // Looked up on each call, since loading replaces the layer's level. It must not be called after
  // an unload.
  Level& level() const { return *layer_->getLevel(); }
};

struct ZoneCase {
  const char* name;
  bool joystick;
  rp::Point point;
  bool toStick;
};

// Makes GoogleTest show a failing case by its name instead of dumping its bytes.
void PrintTo(const ZoneCase& c, std::ostream* out) { *out << c.name; }

class JoystickZoneTest : public TouchRoutingTest, public testing::WithParamInterface<ZoneCase> {};

TEST_P(JoystickZoneTest, ATouchBeginningInTheLowerLeftDrivesTheStick) {
  const ZoneCase& c = GetParam();
  // Overrides the value from SetUp, and must come before the touch begins, because that is when
  // the touch is assigned.
  LevelLayer::kDoJoystick = c.joystick;
  began({at(5, c.point.x, c.point.y)});

  // A value getTouch would not produce here, so that a zero vector written by it can be told from
  // a vector it left alone.
  rp::Point vector(-1, -1);
  if (c.toStick) {
    EXPECT_EQ(layer_->getJoystickTouchId(), 5);
    EXPECT_EQ(layer_->getJoystickStart(), c.point);
    EXPECT_EQ(layer_->getJoystickPosition(), c.point);
    EXPECT_TRUE(layer_->getTouch(vector));
    // The vector is the stick's distance from where the touch began, hence zero before any move.
    EXPECT_EQ(vector, rp::Point());
    EXPECT_FALSE(level().getIsTouched());
  } else {
    EXPECT_EQ(layer_->getJoystickTouchId(), -1);
    EXPECT_FALSE(layer_->getTouch(vector));
    EXPECT_EQ(vector, rp::Point(-1, -1)) << "left alone";
    EXPECT_TRUE(level().getIsTouched());
    EXPECT_EQ(level().getTouchPosition(), c.point);
  }
}

// The window is 480 x 320, so the zone ends at half the width, 240, and six tenths of the height,
// 192. Both limits lie outside it: 239.5 and 191.5 still take the stick, 240 and 192 do not.
INSTANTIATE_TEST_SUITE_P(Points, JoystickZoneTest,
                         testing::Values(ZoneCase{"lowerLeft", true, {10, 10}, true},
                                         ZoneCase{"justLeftOfHalfWidth", true, {239.5f, 10}, true},
                                         ZoneCase{"atHalfWidth", true, {240, 10}, false},
                                         ZoneCase{"justBelowTheTop", true, {10, 191.5f}, true},
                                         ZoneCase{"atSixTenthsHeight", true, {10, 192}, false},
                                         ZoneCase{"right", true, {400, 10}, false},
                                         ZoneCase{"joystickOff", false, {10, 10}, false}),
                         [](const testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

struct FirstTouchCase {
  const char* name;
  rp::Point first;
  rp::Point second;
  bool firstInZone;
};

void PrintTo(const FirstTouchCase& c, std::ostream* out) { *out << c.name; }

class FirstTouchTest : public TouchRoutingTest, public testing::WithParamInterface<FirstTouchCase> {};

TEST_P(FirstTouchTest, OnlyTheFirstTouchOfAnEventIsHandled) {
  const FirstTouchCase& c = GetParam();
  began({at(1, c.first.x, c.first.y), at(2, c.second.x, c.second.y)});
  if (c.firstInZone) {
    EXPECT_EQ(layer_->getJoystickTouchId(), 1);
    EXPECT_FALSE(level().getIsTouched()) << "the second touch went to the level";
  } else {
    EXPECT_EQ(layer_->getJoystickTouchId(), -1) << "the second touch took the stick";
    EXPECT_EQ(level().getTouchPosition(), c.first);
  }

  // The two touches move by different amounts, 5 and 7, so the result shows which of them was
  // followed. A move of 5 stays within the stick's radius and is not clipped.
  moved({at(1, c.first.x + 5, c.first.y), at(2, c.second.x + 7, c.second.y)});
  if (c.firstInZone) {
    EXPECT_EQ(layer_->getJoystickPosition(), rp::Point(c.first.x + 5, c.first.y));
    EXPECT_FALSE(level().getIsTouched());
  } else {
    EXPECT_EQ(level().getTouchPosition(), rp::Point(c.first.x + 5, c.first.y));
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, FirstTouchTest,
                         testing::Values(FirstTouchCase{"stickFirst", {20, 20}, {300, 100}, true},
                                         FirstTouchCase{"levelFirst", {300, 100}, {20, 20}, false},
                                         FirstTouchCase{"bothOutside", {300, 100}, {400, 200}, false}),
                         [](const testing::TestParamInfo<FirstTouchCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TouchRoutingTest, ProcessTouchesCallsNothingForAnEmptySet) {
  // Gives the level a touch to lose: had the handler been called for the empty set, the cancel
  // would have cleared it.
  layer_->getLevel()->onTouchBegan(rp::Point(300, 100));
  layer_->processTouches({}, &LevelLayer::touchCancelled);
  EXPECT_TRUE(level().getIsTouched());
}

TEST_F(TouchRoutingTest, ProcessTouchesHandsTheFirstTouchToTheHandler) {
  // Touches built by hand count y from the top of the window, while the level counts from the
  // bottom: 320 - 220 = 100.
  rp::Touch first(3, rp::Point(300, 220), rp::Point());
  rp::Touch second(4, rp::Point(400, 220), rp::Point());
  layer_->processTouches({&first, &second}, &LevelLayer::touchBegan);
  EXPECT_EQ(level().getTouchPosition(), rp::Point(300, 100));
  layer_->processTouches({&first, &second}, &LevelLayer::touchCancelled);
  EXPECT_FALSE(level().getIsTouched());
}

// Both points are distances from where the touch began, not positions in the window.
struct ClipCase {
  const char* name;
  rp::Point offset;
  rp::Point clipped;
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

class ClipTouchTest : public TouchRoutingTest, public testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTouchTest, TheStickStaysWithinItsRadius) {
  const ClipCase& c = GetParam();
  const rp::Point start(100, 100);
  began({at(1, start.x, start.y)});
  moved({at(1, start.x + c.offset.x, start.y + c.offset.y)});

  EXPECT_NEAR(layer_->getJoystickPosition().x, start.x + c.clipped.x, 1e-4);
  EXPECT_NEAR(layer_->getJoystickPosition().y, start.y + c.clipped.y, 1e-4);
  rp::Point vector;
  ASSERT_TRUE(layer_->getTouch(vector));
  EXPECT_NEAR(vector.x, c.clipped.x, 1e-4);
  EXPECT_NEAR(vector.y, c.clipped.y, 1e-4);
  EXPECT_FALSE(level().getIsTouched());
}

// The radius is 32 and clipping keeps the direction. The diagonal (-30, 40) is 50 long, so it is
// scaled by 32 / 50 = 0.64 to (-19.2, 25.6).
INSTANTIATE_TEST_SUITE_P(Moves, ClipTouchTest,
                         testing::Values(ClipCase{"farRight", {100, 0}, {32, 0}},
                                         ClipCase{"slightlyUp", {0, 10}, {0, 10}},
                                         ClipCase{"atTheRadius", {0, -32}, {0, -32}},
                                         ClipCase{"justPastTheRadius", {0, -32.5f}, {0, -32}},
                                         ClipCase{"farDiagonal", {-30, 40}, {-19.2f, 25.6f}},
                                         ClipCase{"backAtStart", {0, 0}, {0, 0}}),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST_F(TouchRoutingTest, ClipTouchWritesTheClippedPointBack) {
  // Sets the start without a touch, so that clipTouch can be called by itself.
  LevelLayerProbe::setJoystickStart(*layer_, rp::Point(50, 50));
  rp::Point position(150, 50);
  const rp::Point result = layer_->clipTouch(position);
  // 100 to the right of the start is cut to 32, giving 50 + 32 = 82. The argument is changed in
  // place as well as returned.
  EXPECT_EQ(position, rp::Point(82, 50));
  EXPECT_EQ(result, position);
}

TEST_F(TouchRoutingTest, EndingTheStickTouchLetsGoWithoutTellingTheLevel) {
  began({at(1, 20, 20)});
  ended({at(1, 30, 20)});
  EXPECT_EQ(layer_->getJoystickTouchId(), -1);
  rp::Point vector;
  EXPECT_FALSE(layer_->getTouch(vector));
  EXPECT_FALSE(level().takeTap());
}

TEST_F(TouchRoutingTest, ATouchOutsideTheZoneEndsAsATapOfTheLevel) {
  began({at(1, 300, 100)});
  // The finger has moved by only (2, 4), little enough to count as a tap.
  ended({at(1, 302, 104)});
  EXPECT_TRUE(level().takeTap());
}

TEST_F(TouchRoutingTest, ASecondTouchWhileTheStickIsHeldReachesTheLevel) {
  began({at(1, 20, 20)});
  began({at(2, 300, 100)});
  // The move is routed by touch id: finger 2 does not hold the stick, so the stick stays where it
  // was.
  moved({at(2, 310, 120)});
  EXPECT_EQ(layer_->getJoystickTouchId(), 1);
  EXPECT_EQ(layer_->getJoystickPosition(), rp::Point(20, 20));
  EXPECT_EQ(level().getTouchPosition(), rp::Point(310, 120));

  moved({at(1, 25, 20)});
  EXPECT_EQ(layer_->getJoystickPosition(), rp::Point(25, 20));
  EXPECT_EQ(level().getTouchPosition(), rp::Point(310, 120));
}

TEST_F(TouchRoutingTest, ASecondTouchInTheZoneTakesOverTheStick) {
  began({at(1, 20, 20)});
  began({at(2, 60, 40)});
  EXPECT_EQ(layer_->getJoystickTouchId(), 2);
  EXPECT_EQ(layer_->getJoystickStart(), rp::Point(60, 40));
  moved({at(1, 30, 20)});
  EXPECT_EQ(layer_->getJoystickPosition(), rp::Point(60, 40)) << "the first touch no longer drives it";
}

TEST_F(TouchRoutingTest, CancellingALevelTouchCancelsTheLevelsTouch) {
  began({at(1, 300, 100)});
  ASSERT_TRUE(level().getIsTouched());
  cancelled({at(1, 300, 100)});
  EXPECT_FALSE(level().getIsTouched());
  // Unlike an end, a cancel leaves no tap behind.
  EXPECT_FALSE(level().takeTap());
}

TEST_F(TouchRoutingTest, CancellingTheStickTouchLeavesTheLevelsTouch) {
  began({at(1, 20, 20)});
  began({at(2, 300, 100)});
  // Only the stick's own touch is cancelled, so finger 2 must go on being followed by the level.
  cancelled({at(1, 20, 20)});
  EXPECT_EQ(layer_->getJoystickTouchId(), -1);
  EXPECT_TRUE(level().getIsTouched());
}

TEST_F(TouchRoutingTest, AfterCompletionATouchInTheZoneReachesTheLevel) {
  // Once the level is complete the zone no longer counts, and the whole window belongs to the
  // level.
  LevelProbe::setComplete(level(), true, false);
  began({at(1, 20, 20)});
  EXPECT_EQ(layer_->getJoystickTouchId(), -1);
  EXPECT_TRUE(level().getIsTouched());
  EXPECT_EQ(level().getTouchPosition(), rp::Point(20, 20));
}

TEST_F(TouchRoutingTest, AStickHeldAtCompletionHandsItsTouchToTheLevel) {
  // The level follows only a touch it saw begin, so a second finger gives it one to follow.
  began({at(1, 20, 20)});
  began({at(2, 300, 100)});
  LevelProbe::setComplete(level(), true, false);
  moved({at(1, 40, 30)});
  EXPECT_EQ(level().getTouchPosition(), rp::Point(40, 30));
  EXPECT_EQ(layer_->getJoystickPosition(), rp::Point(20, 20));

  ended({at(1, 41, 30)});
  b2Vec2 swipe;
  ASSERT_TRUE(level().takeSwipe(swipe)) << "the stick's end reached the level";
  // The swipe is measured from where finger 2 began, (300, 100), to where finger 1 ended, (41,
  // 30): x is -259, and y is -70 less the threshold of 10, so -80.
  EXPECT_EQ(swipe.x, 41 - 300);
  EXPECT_EQ(swipe.y, 30 - 100 - 10) << "the tap threshold comes off whatever the sign";
  EXPECT_EQ(layer_->getJoystickTouchId(), 1) << "kept until the next level load";
}

TEST_F(TouchRoutingTest, LoadingALevelLetsGoOfTheStick) {
  began({at(1, 20, 20)});
  layer_->loadLevel("");
  EXPECT_EQ(layer_->getJoystickTouchId(), -1);
  rp::Point vector;
  EXPECT_FALSE(layer_->getTouch(vector));
}

TEST_F(TouchRoutingTest, NoTouchArrivesOnceTheLevelIsUnloaded) {
  Level* kept = layer_->getLevel();
  // The test takes its own reference, so the level can still be asked after the layer has let go
  // of it.
  kept->retain();
  layer_->unloadLevel();
  began({at(1, 300, 100)});
  EXPECT_FALSE(kept->getIsTouched());
  kept->release();
}

}  // namespace
