/*
 * Runs actions on the nodes of a live scene, frame by frame, and checks how they are found by tag,
 * stopped, held back and released. Several callbacks stop their own action or remove their own
 * node, so the action code has to cope with changes made in the middle of a step. Expected values
 * follow from the frame length of 1/60 s, which makes a 0.1 s action last six frames. Where a test
 * looks into an action after it has ended, it holds a reference of its own.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionsFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/CallFuncND.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

using rp::CallFunc;
using rp::DelayTime;
using rp::Node;
using rp::RefPtr;
using rp::Sequence;

namespace {

class ActionControl : public actionstest::ActionsFixture {};

}  // namespace

TEST_F(ActionControl, CallbacksReceiveTheirTargetAndData) {
  Node* seen = nullptr;
  Node* seenWithData = nullptr;
  void* data = nullptr;
  int tag = 42;
  node_->runAction(Sequence::create({rp::CallFuncN::create([&](Node* target) { seen = target; }),
                                     rp::CallFuncND::create(
                                         [&](Node* target, void* d) {
                                           seenWithData = target;
                                           data = d;
                                         },
                                         &tag)}));
  // Both callbacks are instant, so one frame is enough to run the whole sequence.
  frames(1);
  EXPECT_EQ(seen, node_);
  EXPECT_EQ(seenWithData, node_);
  // The pointer itself must come through, so the comparison is with the address of the tag and not
  // with 42.
  EXPECT_EQ(data, &tag);
}

TEST_F(ActionControl, TagsSelectWhichActionToStop) {
  auto* rotate = rp::RotateTo::create(0.2f, -45);
  auto* move = rp::MoveBy::create(0.2f, {25, -25});
  rotate->setTag(88);
  move->setTag(89);
  node_->runAction(rotate);
  node_->runAction(move);
  EXPECT_EQ(node_->getActionByTag(88), rotate);
  EXPECT_EQ(node_->getActionByTag(89), move);
  EXPECT_EQ(node_->numberOfRunningActions(), 2u);
  frames(6);
  node_->stopActionByTag(88);
  EXPECT_EQ(node_->getActionByTag(88), nullptr);
  frames(6);
  // The stop came after 6 of the 12 frames that 0.2 s takes, so the angle stays at -45 × 6 / 12 =
  // -22.5, while the move with the other tag runs on to its full 25.
  EXPECT_EQ(node_->getRotation(), -45.0f * 6 / 12);
  EXPECT_FLOAT_EQ(node_->getPositionX(), 25);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionControl, StopAllActionsStopsEveryActionOfTheNodeOnly) {
  Node* other = Node::create();
  scene_->addChild(other);
  node_->runAction(rp::MoveBy::create(1, {60, 0}));
  node_->runAction(rp::RepeatForever::create(rp::RotateBy::create(1, 60)));
  other->runAction(rp::MoveBy::create(1, {60, 0}));
  frames(1);
  node_->stopAllActions();
  frames(1);
  // One frame covers 1/60 of the 60 units and of the 60 degrees, so both stand at 1. The second
  // frame adds nothing after the stop, but takes the other node to 2.
  EXPECT_FLOAT_EQ(node_->getPositionX(), 1);
  EXPECT_FLOAT_EQ(node_->getRotation(), 1);
  EXPECT_FLOAT_EQ(other->getPositionX(), 2);
}

TEST_F(ActionControl, CallbackThatStopsItsSequenceEndsItAtOnce) {
  std::vector<std::string> calls;
  auto* sequence = Sequence::create({CallFunc::create([&] {
                                       calls.push_back("stop");
                                       node_->stopAllActions();
                                     }),
                                     CallFunc::create([&] { calls.push_back("never"); })});
  // Keeps the sequence readable once the node has let go of it; the release at the end balances
  // this.
  sequence->retain();
  node_->runAction(sequence);
  frames(2);
  // Both callbacks are due in the same frame, so the second would be recorded if the sequence went
  // on to its next part after being stopped.
  EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));
  EXPECT_EQ(sequence->getTarget(), nullptr);
  sequence->release();
}

TEST_F(ActionControl, CallbackMayRemoveAndDestroyItsTarget) {
  // The death sequence of an enemy: fade out, wait, then leave the level (here: the node goes).
  auto* sprite = new Node();
  scene_->addChild(sprite);
  // Gives up the test's own reference, which leaves the node to its parent. The removal in the
  // callback can then destroy the node while its own sequence is still being stepped.
  sprite->release();
  int after = 0;
  sprite->runAction(Sequence::create({DelayTime::create(0), rp::FadeOut::create(0.1f), DelayTime::create(0.1f),
                                      rp::CallFuncN::create([](Node* target) { target->removeFromParentAndCleanup(true); }),
                                      CallFunc::create([&] { ++after; })}));
  // The fade and the wait take 0.2 s together, about 12 frames, so 20 go well past the removal.
  frames(20);
  // The one child left is the fixture's node.
  EXPECT_EQ(scene_->getChildrenCount(), 1u);
  EXPECT_EQ(after, 0);
}

TEST_F(ActionControl, LoopCallbackMaySwitchToAnotherAction) {
  // An animation loop whose end callback stops it and starts the next one, by tag.
  int loops = 0;
  int next = 0;
  auto* loop = rp::RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                                             ++loops;
                                                             // Ends the loop from inside its own round, so the
                                                             // repeat must not begin another one when this
                                                             // callback returns.
                                                             node_->stopActionByTag(3);
                                                             auto* follow = Sequence::create(
                                                                 {DelayTime::create(1 / 60.0f), CallFunc::create([&] { ++next; })});
                                                             follow->setTag(4);
                                                             node_->runAction(follow);
                                                           })}));
  loop->setTag(3);
  node_->runAction(loop);
  // The 0.1 s round ends in the sixth frame. The follow-up started there gets no time in that
  // frame, so its delay of one frame ends in the seventh.
  frames(6);
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(next, 0);
  EXPECT_NE(node_->getActionByTag(4), nullptr);
  frames(1);
  EXPECT_EQ(next, 1);
  // Three more rounds of six frames would fit in here if the loop were still running.
  frames(20);
  EXPECT_EQ(loops, 1);
}

TEST_F(ActionControl, ActionRunOnANodeOutsideTheSceneWaitsForItToEnter) {
  // No parent holds the node during the first ten frames, so the RefPtr has to keep it alive.
  RefPtr<Node> waiting(Node::create());
  int calls = 0;
  waiting->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}));
  frames(10);
  EXPECT_EQ(calls, 0);
  scene_->addChild(waiting.get());
  // The full six frames are counted from entering the scene. Had the ten frames outside counted,
  // the call would have come in the first one.
  EXPECT_EQ(framesUntil([&] { return calls > 0; }, 20), 6);
}

TEST_F(ActionControl, FinishedActionsAreReleased) {
  RefPtr<rp::Action> move(rp::MoveBy::create(0.1f, {1, 0}));
  node_->runAction(move.get());
  // Draining the pool drops the reference left by create, so the count shows lasting holders only:
  // this RefPtr and the running action's entry.
  rp::AutoreleasePool::shared().drain();
  EXPECT_EQ(move->retainCount(), 2u);
  frames(6);
  EXPECT_TRUE(move->isDone());
  // The sixth frame completes the 0.1 s move, and the reference held for running it is gone
  // without any call from the test.
  EXPECT_EQ(move->retainCount(), 1u);
  EXPECT_EQ(move->getTarget(), nullptr);
}
