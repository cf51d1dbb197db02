/*
 * Steps a real director frame by frame and checks which updates, interval callbacks and actions
 * run, in what order and how often. A test builds nodes under a freshly run scene, registers work
 * on them, advances with frames() or mainLoop, and then compares a journal or counter with the
 * expected result. The later tests change the schedule from inside a running pass: nodes remove
 * themselves or each other, callbacks unschedule keys, and new work is registered mid-frame.
 * Because handlers capture test locals by reference, no frame may run once a test body has
 * returned.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProbeAction.h"
#include "SceneFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

using rp::Node;
using rp::RefPtr;
using scenetest::Journal;

namespace {

class SchedulerTest : public scenetest::SceneFixture {
 protected:
  // Outlives the nodes that write to it, which the director only lets go in TearDown.
  Journal journal_;
};

// Updates by running a caller's function, so tests can act from inside the update pass.
class Updater : public Node {
 public:
  Updater(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}

  // Journals before calling onUpdate, so the entry exists even if the handler removes this node,
  // and a handler that reads the journal already finds its own entry there.
  void update(float dt) override {
    journal_->push_back(name_);
    if (onUpdate) onUpdate(dt);
  }
  void tick(float) { journal_->push_back(name_ + " tick"); }

  // May stay empty, in which case update() only journals.
  std::function<void(float)> onUpdate;

 private:
  std::string name_;
  Journal* journal_;
};

// The parent ends up as the only owner: addChild takes its own reference and release() gives up
// the one from new. The returned pointer is borrowed and dangles once the parent drops the node.
Updater* addUpdater(Node* parent, const std::string& name, Journal* journal) {
  auto* node = new Updater(name, journal);
  parent->addChild(node);
  node->release();
  return node;
}

}  // namespace

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistration) {
  rp::Scene* scene = runNewScene();
  addUpdater(scene, "a", &journal_)->scheduleUpdate();
  addUpdater(scene, "b", &journal_)->scheduleUpdateWithPriority(-1);
  addUpdater(scene, "c", &journal_)->scheduleUpdate();
  addUpdater(scene, "d", &journal_)->scheduleUpdateWithPriority(1);
  addUpdater(scene, "e", &journal_)->scheduleUpdateWithPriority(-1);
  frames(1);
  // Lower priorities go first and ties keep registration order: b and e at -1, then a and c, whose
  // plain scheduleUpdate() ranks between -1 and 1, then d at 1.
  EXPECT_EQ(journal_, (Journal{"b", "e", "a", "c", "d"}));
}

TEST_F(SchedulerTest, FrameRunsUpdatesThenIntervalCallbacksThenActions) {
  rp::Scene* scene = runNewScene();
  Updater* node = addUpdater(scene, "update", &journal_);
  node->scheduleUpdate();
  node->schedule([&](float) { journal_.push_back("callback"); }, "callback");
  // A step count of 0 keeps the action from finishing. The temporary reference ends with this
  // statement, so from here on the node's side keeps the action alive.
  node->runAction(rp::makeRef<scenetest::ProbeAction>(0, [&] { journal_.push_back("action"); }).get());
  frames(1);
  EXPECT_EQ(journal_, (Journal{"update", "callback", "action"}));
}

namespace {

struct IntervalCase {
  const char* name;
  float interval;
  float dt;
  int frames;
  int expectedRuns;
};

class IntervalCallbacks : public SchedulerTest, public ::testing::WithParamInterface<IntervalCase> {};

// Expected runs are total time divided by the interval, capped at one per frame. TenthOfASecond:
// 600 frames of 1/60 s make 10 s, which holds 100 beats of 0.1 s. FrameLengthInterval demands a
// run in all 600 frames, so accumulated rounding must not push a beat into the next frame.
const IntervalCase kIntervalCases[] = {
    {"EveryFrame", 0, 1 / 60.0f, 10, 10},
    {"FrameLengthInterval", 1 / 60.0f, 1 / 60.0f, 600, 600},
    {"TenthOfASecond", 0.1f, 1 / 60.0f, 600, 100},
    // 0.05 s beats on 0.02 s frames: a run at 0.06, the remainder 0.01 carried, then 0.10, 0.16,
    // 0.20 … 20 runs a second. Dropping the remainder would give only 16.
    {"RemainderIsCarried", 0.05f, 0.02f, 50, 20},
    // Frames three times longer than the beat still run the callback once each.
    {"LongFramesRunOncePerFrame", 0.1f, 0.35f, 10, 10},
};

}  // namespace

TEST_P(IntervalCallbacks, RunOnTheBeatAndPassTheTimeSinceTheirPreviousRun) {
  const IntervalCase& c = GetParam();
  rp::Scene* scene = runNewScene();
  int runs = 0;
  double passed = 0;
  double lastRunAt = 0;
  double now = 0;
  scene->schedule(
      [&](float dt) {
        ++runs;
        passed += dt;
        // now is advanced only after mainLoop returns, so the end of the current frame is now +
        // c.dt.
        lastRunAt = now + c.dt;
      },
      "beat", c.interval);
  for (int i = 0; i < c.frames; ++i) {
    director()->mainLoop(c.dt);
    now += c.dt;
  }
  EXPECT_EQ(runs, c.expectedRuns);
  // Nothing is lost: the runs together were handed all the time up to the last one.
  EXPECT_NEAR(passed, lastRunAt, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntervalCallbacks, ::testing::ValuesIn(kIntervalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, DelayAndRepeatLimitTheRuns) {
  rp::Scene* scene = runNewScene();
  std::vector<int> runFrames;
  int frame = 0;
  // Interval 0.5, two repeats after the first run, delay 1.0. On 0.25 s frames that means runs at
  // 1.0, 1.5 and 2.0 s, which are frames 4, 6 and 8; after the third run the key is gone.
  scene->schedule([&](float) { runFrames.push_back(frame); }, "limited", 0.5f, 2, 1.0f);
  for (frame = 1; frame <= 20; ++frame) director()->mainLoop(0.25f);
  EXPECT_EQ(runFrames, (std::vector<int>{4, 6, 8}));
  EXPECT_FALSE(scene->isScheduled("limited"));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesItsIntervalAndUnscheduleStopsIt) {
  rp::Scene* scene = runNewScene();
  int runs = 0;
  scene->schedule([&](float) { ++runs; }, "key", 1.0f);
  scene->schedule([&](float) { runs += 10; }, "key", 0.1f);
  frames(12);
  // Twelve frames are 0.2 s, two beats of 0.1 s, and each adds 10. The first callback would have
  // added 1 per run, so both function and interval were replaced.
  EXPECT_EQ(runs, 20);
  scene->unschedule("key");
  frames(12);
  EXPECT_EQ(runs, 20);
  // Unscheduling an unknown key must be harmless.
  scene->unschedule("never scheduled");
}

TEST_F(SchedulerTest, MemberFunctionsAreTheirOwnKeys) {
  rp::Scene* scene = runNewScene();
  Updater* node = addUpdater(scene, "node", &journal_);
  node->schedule(&Updater::tick, 1 / 60.0f);
  EXPECT_TRUE(node->isScheduled(&Updater::tick));
  frames(2);
  node->unschedule(&Updater::tick);
  EXPECT_FALSE(node->isScheduled(&Updater::tick));
  frames(2);
  EXPECT_EQ(journal_, (Journal{"node tick", "node tick"}));
}

TEST_F(SchedulerTest, PauseHoldsUpdatesCallbacksAndActionsOfThatNodeOnly) {
  rp::Scene* scene = runNewScene();
  Updater* paused = addUpdater(scene, "paused", &journal_);
  Updater* other = addUpdater(scene, "other", &journal_);
  auto action = rp::makeRef<scenetest::ProbeAction>(0);
  int ticks = 0;
  paused->scheduleUpdate();
  other->scheduleUpdate();
  paused->schedule([&](float) { ++ticks; }, "tick");
  paused->runAction(action.get());

  paused->pauseSchedulerAndActions();
  EXPECT_TRUE(director()->getScheduler()->isTargetPaused(paused));
  frames(2);
  EXPECT_EQ(journal_, (Journal{"other", "other"}));
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(action->stepped(), 0);

  paused->resumeSchedulerAndActions();
  frames(1);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(action->stepped(), 1);
  // Three frames have passed but only the one after resuming reached this node.
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "paused"), 1);
}

TEST_F(SchedulerTest, NodeRemovedByAnEarlierUpdateIsNotUpdatedAndGoesSafely) {
  rp::Scene* scene = runNewScene();
  Updater* remover = addUpdater(scene, "remover", &journal_);
  Updater* victim = addUpdater(scene, "victim", &journal_);
  Updater* after = addUpdater(scene, "after", &journal_);
  remover->scheduleUpdate();
  victim->scheduleUpdate();
  after->scheduleUpdate();
  victim->schedule([&](float) { journal_.push_back("victim tick"); }, "tick");
  remover->onUpdate = [&](float) {
    // Looks the victim up by tag because its pointer dangles after the first frame; in the second
    // frame the lookup finds nothing and the handler does nothing.
    if (Node* target = scene->getChildByTag(7)) target->removeFromParentAndCleanup(true);
  };
  victim->setTag(7);

  frames(2);
  // The missing "victim tick" shows that removal with clean-up also drops interval callbacks, even
  // in the frame already under way.
  EXPECT_EQ(journal_, (Journal{"remover", "after", "remover", "after"}));
  EXPECT_EQ(scene->getChildrenCount(), 2u);
}

TEST_F(SchedulerTest, NodeMayDestroyItselfInItsOwnUpdate) {
  rp::Scene* scene = runNewScene();
  Updater* self = addUpdater(scene, "self", &journal_);
  Updater* after = addUpdater(scene, "after", &journal_);
  self->scheduleUpdate();
  after->scheduleUpdate();
  unsigned referencesLeft = 0;
  self->onUpdate = [&](float) {
    // The scene held the only reference; the scheduler keeps the node alive until we return.
    self->removeFromParentAndCleanup(true);
    referencesLeft = self->retainCount();
    // Touches the node after its removal, so that a premature delete would show up in a memory
    // checker.
    self->setPosition(1, 1);
  };
  frames(2);
  EXPECT_EQ(referencesLeft, 1u);
  EXPECT_EQ(journal_, (Journal{"self", "after", "after"}));
}

TEST_F(SchedulerTest, CallbackMayReplaceItsOwnNodeLikeALevelReload) {
  rp::Scene* scene = runNewScene();
  int loads = 0;
  std::function<void()> load;
  // Captures itself by reference, so the std::function must outlive every callback that calls it.
  // The old level goes before the new one takes over tag 1.
  load = [&] {
    ++loads;
    if (Node* old = scene->getChildByTag(1)) old->removeFromParentAndCleanup(true);
    Node* level = Node::create();
    scene->addChild(level, 0, 1);
    level->schedule([&](float) { load(); }, "update", 1 / 60.0f);
  };
  load();
  frames(3);
  // One load per frame: each new level's callback waits for the next frame.
  EXPECT_EQ(loads, 4);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, WhatIsScheduledDuringAFrameFirstRunsInTheNext) {
  rp::Scene* scene = runNewScene();
  Updater* first = addUpdater(scene, "first", &journal_);
  first->scheduleUpdate();
  first->onUpdate = [&](float) {
    // Only the first frame registers anything: by the second, the journal already holds more than
    // one entry. Even "late" and "tick", whose turn would still come in the first frame, have to
    // wait.
    if (journal_.size() > 1) return;
    Updater* early = addUpdater(scene, "early", &journal_);
    early->scheduleUpdateWithPriority(-5);
    addUpdater(scene, "late", &journal_)->scheduleUpdateWithPriority(5);
    first->schedule([&](float) { journal_.push_back("tick"); }, "tick");
  };
  frames(2);
  EXPECT_EQ(journal_, (Journal{"first", "early", "first", "late", "tick"}));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndOthers) {
  rp::Scene* scene = runNewScene();
  scene->schedule(
      [&](float) {
        journal_.push_back("one");
        scene->unschedule("one");
        scene->unschedule("two");
      },
      "one");
  scene->schedule([&](float) { journal_.push_back("two"); }, "two");
  scene->schedule([&](float) { journal_.push_back("three"); }, "three");
  frames(2);
  // "two" never runs, because "one" unschedules it earlier in the same pass, and "three" still
  // gets its turn in both frames.
  EXPECT_EQ(journal_, (Journal{"one", "three", "three"}));
  scene->unscheduleAllSelectors();
  frames(1);
  EXPECT_EQ(journal_.size(), 3u);
}
