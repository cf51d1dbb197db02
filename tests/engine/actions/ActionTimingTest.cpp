/*
 * Pins down the frame in which timed actions complete, alone and inside sequences, spawns and
 * endless repeats. Callbacks count or record their calls while the director is stepped by fixed
 * amounts, and the expected frame follows from the duration divided by the step. Time left over
 * when one part ends has to reach the next part, or long repeats would drift. Float rounding must
 * not push a call into a neighbouring frame either.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionsFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/RefPtr.h"

using rp::CallFunc;
using rp::DelayTime;
using rp::RepeatForever;
using rp::Sequence;
using rp::Spawn;

namespace {

class ActionTiming : public actionstest::ActionsFixture {};

struct DelayCase {
  const char* name;
  float delay;
  float dt;
  // Counted from 1, the first frame after the action is run; a delay of zero still needs that
  // frame.
  int callFrame;
};

class DelayThenCall : public ActionTiming, public ::testing::WithParamInterface<DelayCase> {};

// 30 × (1/60.f) in float is not exactly 0.5, and a host's truncated 0.0166666 falls short of it:
// the call must still come on the frame whose time reaches the delay, never one late or early.
const DelayCase kDelayCases[] = {
    {"HalfSecond", 0.5f, 1 / 60.0f, 30},
    {"OneSecond", 1.0f, 1 / 60.0f, 60},
    {"QuarterSecond", 0.25f, 1 / 60.0f, 15},
    {"TenthOfASecond", 0.1f, 1 / 60.0f, 6},
    {"OneFrame", 1 / 60.0f, 1 / 60.0f, 1},
    {"NoDelay", 0, 1 / 60.0f, 1},
    {"TwoSeconds", 2.0f, 1 / 60.0f, 120},
    {"HalfSecondOnTruncatedSteps", 0.5f, 0.0166666f, 30},
    {"DelayOf0Point43OnExactSteps", 0.43f, 0.01f, 43},
};

}  // namespace

TEST_P(DelayThenCall, CallsOnTheFrameTheDelayIsReached) {
  const DelayCase& c = GetParam();
  int calls = 0;
  node_->runAction(Sequence::create({DelayTime::create(c.delay), CallFunc::create([&] { ++calls; })}));
  // With the truncated step, 30 frames add up to 0.499998 s, just short of 0.5, and the call is
  // still due in frame 30.
  EXPECT_EQ(framesUntil([&] { return calls > 0; }, 1000, c.dt), c.callFrame);
  // Further frames show that the call is not repeated and that the finished sequence has left the
  // node.
  frames(10, c.dt);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayThenCall, ::testing::ValuesIn(kDelayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTiming, NestedSequencesHandLeftoverTimeOnWithinTheFrame) {
  std::vector<std::string> calls;
  // The name is captured by value because the callback runs after this lambda has returned, when a
  // reference to its parameter would dangle.
  const auto call = [&](const char* name) { return CallFunc::create([&calls, name] { calls.push_back(name); }); };
  rp::RefPtr<Sequence> sequence(Sequence::create({call("a"), call("b"), DelayTime::create(0.25f),
                                                  Sequence::create({DelayTime::create(0.25f), call("c")}), call("d")}));
  // Instant parts add nothing, so the two delays alone make up the 0.5 s.
  EXPECT_FLOAT_EQ(sequence->getDuration(), 0.5f);
  node_->runAction(sequence.get());
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  // The end at 0.5 s is frame 30 and one frame has already run. Both "c" and "d" fall due in that
  // same frame, although one is inside the inner sequence and the other after it.
  EXPECT_EQ(framesUntil([&] { return calls.size() == 4; }, 100), 29);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(sequence->isDone());
}

TEST_F(ActionTiming, RepeatForeverDoesNotDriftOver1000Cycles) {
  int cycles = 0;
  int lastCycleFrame = 0;
  int frame = 0;
  node_->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++cycles; lastCycleFrame = frame; })})));
  // The loop is written out so that the callback can read the current frame number. A cycle takes
  // 15 frames, so the 1000th must end in frame 15000; an error carried over at each restart would
  // add up and show here.
  for (frame = 1; frame <= 15000; ++frame) rp::Director::shared()->mainLoop(kStep);
  EXPECT_EQ(cycles, 1000);
  EXPECT_EQ(lastCycleFrame, 15000);
}

TEST_F(ActionTiming, RepeatForeverWithABodyShorterThanAFrameRunsEveryCycleDue) {
  // 0.0125 s cycles on 1/60 s frames: 80 cycles a second, one or two per frame.
  int cycles = 0;
  node_->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.0125f), CallFunc::create([&] { ++cycles; })})));
  // 6000 frames make 100 s, and 100 / 0.0125 is 8000 cycles. Restarting no more than once a frame
  // would stop at 6000.
  frames(6000);
  EXPECT_EQ(cycles, 8000);
}

TEST_F(ActionTiming, RepeatForeverOfAnInstantBodyRunsOncePerFrame) {
  int calls = 0;
  rp::Action* repeat = node_->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
  // A body without length never uses up the frame's time, so the repeat has to limit itself to one
  // run a frame or it would not return.
  frames(5);
  EXPECT_EQ(calls, 5);
  EXPECT_FALSE(repeat->isDone());
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

TEST_F(ActionTiming, SpawnLastsAsLongAsItsLongestPart) {
  int calls = 0;
  // The null entry is accepted and leaves the duration at that of the longest part.
  auto* spawn = Spawn::create({DelayTime::create(0.1f), rp::MoveBy::create(0.2f, {12, 0}), nullptr});
  EXPECT_FLOAT_EQ(spawn->getDuration(), 0.2f);
  node_->runAction(Sequence::create({spawn, CallFunc::create([&] { ++calls; })}));
  EXPECT_EQ(framesUntil([&] { return calls > 0; }, 100), 12);
  EXPECT_FLOAT_EQ(node_->getPositionX(), 12);
}

TEST_F(ActionTiming, EmptyCompositesFinishAtOnce) {
  int calls = 0;
  // Composites without parts take no time, so the callback behind them is reached in the first
  // frame.
  node_->runAction(Sequence::create({Sequence::create({}), Spawn::create({}), CallFunc::create([&] { ++calls; })}));
  frames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionTiming, IntervalReportsElapsedTimeAndDuration) {
  auto* delay = DelayTime::create(0.5f);
  delay->retain();
  node_->runAction(delay);
  frames(15);
  EXPECT_NEAR(delay->getElapsed(), 0.25f, 1e-6);
  EXPECT_FALSE(delay->isDone());
  // Shortens the action while it runs: after the next frame about 0.267 s have passed, more than
  // 0.2, so it counts as done.
  delay->setDuration(0.2f);
  frames(1);
  EXPECT_TRUE(delay->isDone());
  // A negative duration is held at zero.
  delay->setDuration(-1);
  EXPECT_FLOAT_EQ(delay->getDuration(), 0);
  delay->release();
}
