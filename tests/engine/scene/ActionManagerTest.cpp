/*
 * Checks when actions step on their nodes, when they end and what keeps them and their targets
 * alive. Most tests start counting probes on nodes of a running scene, advance it with frames and
 * compare the step and stop counts. Several probes carry a callback that stops actions, removes
 * their node or adds new actions while a frame is still being worked through. The pause test
 * instead drives an ActionManager of its own by hand.
 */
#include <gtest/gtest.h>

#include "ProbeAction.h"
#include "SceneFixture.h"
#include "support/TestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Node.h"

using rp::Node;
using rp::RefPtr;
using scenetest::ProbeAction;

namespace {

class ActionManagerTest : public scenetest::SceneFixture {
 protected:
  // The scene holds the node, so the plain pointer stays good as long as the node remains its
  // child.
  Node* addRunningNode() {
    Node* node = Node::create();
    scene_->addChild(node);
    return node;
  }
  // A positive count ends the action after that many steps; with 0 it runs until something stops
  // it.
  static RefPtr<ProbeAction> probe(int steps, std::function<void()> onStep = {}) {
    return rp::makeRef<ProbeAction>(steps, std::move(onStep));
  }

  rp::Scene* scene_ = nullptr;

  void SetUp() override {
    SceneFixture::SetUp();
    scene_ = runNewScene();
  }
};

}  // namespace

TEST_F(ActionManagerTest, RunsUntilDoneThenStopsAndDropsTheAction) {
  Node* node = addRunningNode();
  RefPtr<ProbeAction> action = probe(3);
  EXPECT_EQ(node->runAction(action.get()), action.get());
  EXPECT_EQ(action->getTarget(), node);
  frames(2);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  frames(1);
  EXPECT_TRUE(action->isDone());
  EXPECT_EQ(action->stops(), 1);
  EXPECT_EQ(action->getTarget(), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  // Two more frames must leave the finished action alone: it stays at 3 steps and 3 / 60 = 0.05
  // seconds.
  frames(2);
  EXPECT_EQ(action->stepped(), 3);
  EXPECT_NEAR(action->elapsed(), 3 / 60.0, 1e-6);
}

TEST_F(ActionManagerTest, TagsFindAndStopTheFirstMatch) {
  Node* node = addRunningNode();
  RefPtr<ProbeAction> a = probe(0);
  RefPtr<ProbeAction> b = probe(0);
  RefPtr<ProbeAction> c = probe(0);
  a->setTag(88);
  b->setTag(88);
  c->setTag(89);
  node->runAction(a.get());
  node->runAction(b.get());
  node->runAction(c.get());
  EXPECT_EQ(node->getActionByTag(88), a.get());
  EXPECT_EQ(node->getActionByTag(1), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 3u);

  // Stops just the first of the two actions tagged 88, so the same tag then finds b.
  node->stopActionByTag(88);
  EXPECT_EQ(node->getActionByTag(88), b.get());
  EXPECT_EQ(a->stops(), 1);
  node->stopAction(c.get());
  EXPECT_EQ(node->getActionByTag(89), nullptr);
  node->stopAllActions();
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(b->stops(), 1);
}

TEST_F(ActionManagerTest, StoppingAFinishedActionThroughAStalePointerIsHarmless) {
  Node* node = addRunningNode();
  rp::Action* stale = node->runAction(new ProbeAction(1));
  // Gives up the test's own reference, so the action is freed once it finishes in the next frame.
  // The pointer then dangles, and stopAction may compare it but must not follow it.
  stale->release();
  frames(1);
  node->stopAction(stale);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, AnActionRunsOnOneTargetAtATime) {
  rptest::LogCapture log;
  Node* first = addRunningNode();
  Node* second = addRunningNode();
  RefPtr<ProbeAction> action = probe(0);
  first->runAction(action.get());
  // The action already has a target, so this call is refused with a log line and the single step
  // comes from the first node.
  second->runAction(action.get());
  frames(1);
  EXPECT_EQ(action->stepped(), 1);
  EXPECT_EQ(second->numberOfRunningActions(), 0u);
  EXPECT_TRUE(log.contains("already running"));
}

TEST_F(ActionManagerTest, ActionMayStopItselfItsSiblingsOrAllActionsOfItsTarget) {
  Node* node = addRunningNode();
  // Declared before it is assigned because its own callback refers to it; the capture by reference
  // sees the final value.
  RefPtr<ProbeAction> self;
  RefPtr<ProbeAction> sibling = probe(0);
  self = probe(0, [&] { node->stopAction(self.get()); node->stopAction(sibling.get()); });
  RefPtr<ProbeAction> before = probe(0);
  node->runAction(before.get());
  node->runAction(self.get());
  node->runAction(sibling.get());
  // Actions step in the order they were added. In the first frame "self" stops itself and
  // "sibling" before the sibling's turn, so just "before" steps in the second.
  frames(2);
  EXPECT_EQ(before->stepped(), 2);
  EXPECT_EQ(self->stepped(), 1);
  EXPECT_EQ(sibling->stepped(), 0);
  EXPECT_EQ(self->stops(), 1);

  RefPtr<ProbeAction> wipe = probe(0, [&] { node->stopAllActions(); });
  node->runAction(wipe.get());
  node->runAction(sibling.get());
  frames(2);
  EXPECT_EQ(wipe->stepped(), 1);
  // Two steps from the first part and one more before "wipe" clears the node, which gives 3.
  EXPECT_EQ(before->stepped(), 3);
  EXPECT_EQ(sibling->stepped(), 0);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionMayDestroyItsTarget) {
  auto* node = new Node();
  scene_->addChild(node);
  // Leaves the scene as the node's sole owner, so removing it from its parent would free it at
  // once if the manager did not hold it too.
  node->release();
  Node* other = addRunningNode();
  RefPtr<ProbeAction> after = probe(0);
  unsigned referencesLeft = 0;
  RefPtr<ProbeAction> killer = probe(0, [&] {
    node->removeFromParentAndCleanup(true);
    referencesLeft = node->retainCount();
  });
  node->runAction(killer.get());
  // A second action on the doomed node, still waiting for its turn when the first one removes the
  // target.
  node->runAction(probe(0).get());
  other->runAction(after.get());
  frames(2);
  // Only the manager's hold kept the node during the step; it went right after.
  EXPECT_EQ(referencesLeft, 1u);
  EXPECT_EQ(killer->stepped(), 1);
  EXPECT_EQ(killer->getTarget(), nullptr);
  EXPECT_EQ(after->stepped(), 2);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAFrameFirstStepInTheNext) {
  Node* node = addRunningNode();
  // Comes after the first node, so its new action could easily be reached in the same frame if
  // additions took effect at once.
  Node* later = addRunningNode();
  RefPtr<ProbeAction> added = probe(0);
  RefPtr<ProbeAction> addedToLater = probe(0);
  RefPtr<ProbeAction> starter = probe(1, [&] {
    node->runAction(added.get());
    later->runAction(addedToLater.get());
  });
  node->runAction(starter.get());
  later->schedule([&](float) {}, "busy");
  frames(1);
  EXPECT_EQ(added->stepped(), 0);
  EXPECT_EQ(addedToLater->stepped(), 0);
  frames(1);
  EXPECT_EQ(added->stepped(), 1);
  EXPECT_EQ(addedToLater->stepped(), 1);
  // The whole of the next frame's time, none of the frame they were added in.
  EXPECT_NEAR(added->elapsed(), 1 / 60.0, 1e-6);
}

TEST_F(ActionManagerTest, ActionRunFromAnUpdateWaitsForTheNextFrame) {
  Node* node = addRunningNode();
  RefPtr<ProbeAction> action = probe(0);
  // Runs in each frame, but the target check starts the action just once. The step must wait for
  // the following frame even though the action was added during an update.
  node->schedule([&](float) { if (!action->getTarget()) node->runAction(action.get()); }, "start");
  frames(1);
  EXPECT_EQ(action->stepped(), 0);
  frames(1);
  EXPECT_EQ(action->stepped(), 1);
}

TEST_F(ActionManagerTest, PausedTargetKeepsItsActionsUntilResumed) {
  RefPtr<rp::ActionManager> manager = rp::makeRef<rp::ActionManager>();
  Node* node = addRunningNode();
  RefPtr<ProbeAction> action = probe(0);
  // The last argument adds the target already paused, so the first update passes it by. This
  // manager is separate from the scene's, and time moves just through the update calls here.
  manager->addAction(action.get(), node, true);
  EXPECT_TRUE(manager->isTargetPaused(node));
  manager->update(0.1f);
  EXPECT_EQ(action->stepped(), 0);
  manager->resumeTarget(node);
  manager->update(0.1f);
  EXPECT_EQ(action->stepped(), 1);
  manager->pauseTarget(node);
  manager->update(0.1f);
  EXPECT_EQ(action->stepped(), 1);
  // The target is still paused here; removal must clear its actions all the same.
  manager->removeAllActions();
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  EXPECT_EQ(action->getTarget(), nullptr);
}
