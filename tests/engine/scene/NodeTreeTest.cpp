/*
 * Checks the node tree: the order of children, tags, ownership, entering and leaving a scene, and
 * what happens to actions and schedules when a node is removed or destroyed. Probe nodes write
 * their life-cycle calls to a journal and ProbeAction counts its steps, so a test can change the
 * tree, run some frames and compare both. Several tests drain the autorelease pool before they
 * look at reference counts or expect a node to die, because the pool holds a reference to what
 * create returns.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProbeAction.h"
#include "SceneFixture.h"
#include "support/TestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

using rp::Node;
using rp::RefPtr;
using scenetest::Journal;
using scenetest::ProbeAction;

namespace {

class TreeTest : public scenetest::SceneFixture {
 protected:
  // Outlives the nodes that write to it, which the director only lets go in TearDown.
  Journal journal_;
};

// Records its life-cycle calls and per-frame updates.
class Probe : public Node {
 public:
  // The journal is borrowed and must stay alive as long as the node.
  Probe(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}

  // The entry is written before the base call, which passes the event on to the children. The
  // journal therefore lists a parent before its child.
  void onEnter() override {
    journal_->push_back(name_ + " enter");
    Node::onEnter();
  }
  void onExit() override {
    journal_->push_back(name_ + " exit");
    Node::onExit();
  }
  void cleanup() override {
    journal_->push_back(name_ + " cleanup");
    Node::cleanup();
  }
  // Runs only in frames after scheduleUpdate, while the node is running.
  void update(float) override { journal_->push_back(name_ + " update"); }

 private:
  std::string name_;
  Journal* journal_;
};

// Adopting takes over the reference that new created without adding another. The returned handle
// is the only owner, and the autorelease pool is not involved.
RefPtr<Probe> makeProbe(const std::string& name, Journal* journal) {
  return RefPtr<Probe>::adopt(new Probe(name, journal));
}

// Puts `node` in `scene`, updated every frame and running `action`.
void addBusy(rp::Scene* scene, Node* node, rp::Action* action) {
  scene->addChild(node);
  node->scheduleUpdate();
  node->runAction(action);
}

// Copies the children as bare pointers, in their stored order, so they can be compared with a
// plain list. The result does not keep them alive.
std::vector<Node*> childrenOf(const Node* node) {
  std::vector<Node*> result;
  for (const RefPtr<Node>& child : node->getChildren()) result.push_back(child.get());
  return result;
}

// A node whose init reports failure, used to show that create then returns null.
class FailingNode : public Node {
 public:
  static FailingNode* create() { return initialized(new FailingNode()); }
  bool init() override { return false; }
};

}  // namespace

TEST_F(TreeTest, ChildrenAreOrderedByZThenArrival) {
  Node* parent = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  Node* d = Node::create();
  parent->addChild(a, 1);
  parent->addChild(b, 0);
  parent->addChild(c, 1);
  parent->addChild(d, -1);
  // The z values are −1 for d, 0 for b and 1 for both a and c, where a stays ahead because it came
  // first.
  EXPECT_EQ(childrenOf(parent), (std::vector<Node*>{d, b, a, c}));

  // A reorder counts as a new arrival among its new equals.
  parent->reorderChild(a, 1);
  EXPECT_EQ(childrenOf(parent), (std::vector<Node*>{d, b, c, a}));
  // Setting the value on the child itself also moves it within its parent's list.
  c->setZOrder(-2);
  EXPECT_EQ(childrenOf(parent), (std::vector<Node*>{c, d, b, a}));
  EXPECT_EQ(c->getZOrder(), -2);
  EXPECT_EQ(parent->getChildrenCount(), 4u);
  EXPECT_EQ(a->getParent(), parent);
}

TEST_F(TreeTest, TagsFindAndRemoveChildren) {
  Node* parent = Node::create();
  Node* untagged = Node::create();
  Node* first = Node::create();
  Node* second = Node::create();
  parent->addChild(untagged);
  parent->addChild(first, 0, 11);
  parent->addChild(second, 5, 11);
  EXPECT_EQ(untagged->getTag(), Node::kInvalidTag);
  // Two children share tag 11. The lookup returns the first in child order, which is the one with
  // z 0.
  EXPECT_EQ(parent->getChildByTag(11), first);
  EXPECT_EQ(parent->getChildByTag(12), nullptr);
  // The invalid tag marks children without a tag and matches none of them, although one is
  // present.
  EXPECT_EQ(parent->getChildByTag(Node::kInvalidTag), nullptr);

  // Removes a single match, so the second child with the same tag stays and is found next. A tag
  // that nobody has, such as 99 below, changes nothing.
  parent->removeChildByTag(11, true);
  EXPECT_EQ(parent->getChildByTag(11), second);
  EXPECT_EQ(first->getParent(), nullptr);
  parent->removeChildByTag(99, true);
  EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(TreeTest, RefusesChildrenThatCannotJoin) {
  rptest::LogCapture log;
  Node* parent = Node::create();
  Node* other = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  // The child stays where it is, since a node must leave its old parent before it can join
  // another. The calls after it would create a cycle, make a node its own child, or add null.
  other->addChild(child);
  child->addChild(parent);
  child->addChild(child);
  parent->addChild(nullptr);

  EXPECT_EQ(child->getParent(), parent);
  EXPECT_EQ(other->getChildrenCount(), 0u);
  EXPECT_EQ(child->getChildrenCount(), 0u);
  EXPECT_TRUE(log.contains("already has a parent"));
  EXPECT_TRUE(log.contains("own descendant"));
}

TEST_F(TreeTest, ParentHoldsOneReferencePerChild) {
  RefPtr<Node> parent(Node::create());
  RefPtr<Node> child(Node::create());
  // Drops the pool's references, so the count of 1 stands for the test's own handle and the later
  // changes come from the parent alone.
  rp::AutoreleasePool::shared().drain();
  EXPECT_EQ(child->retainCount(), 1u);
  parent->addChild(child.get());
  EXPECT_EQ(child->retainCount(), 2u);
  parent->removeChild(child.get());
  EXPECT_EQ(child->retainCount(), 1u);
  EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(TreeTest, EnterAndExitReachTheWholeSubtree) {
  rp::Scene* scene = runNewScene();
  RefPtr<Probe> parent = makeProbe("parent", &journal_);
  RefPtr<Probe> child = makeProbe("child", &journal_);
  parent->addChild(child.get());
  EXPECT_FALSE(child->isRunning());

  scene->addChild(parent.get());
  EXPECT_TRUE(parent->isRunning());
  EXPECT_TRUE(child->isRunning());
  // Removal without cleanup still makes the whole subtree exit, but writes no cleanup entry.
  scene->removeChild(parent.get(), false);
  EXPECT_FALSE(child->isRunning());
  EXPECT_EQ(journal_, (Journal{"parent enter", "child enter", "parent exit", "child exit"}));
}

TEST_F(TreeTest, RemovalWithCleanupStopsActionsAndSchedulesForGood) {
  rp::Scene* scene = runNewScene();
  RefPtr<Probe> node = makeProbe("node", &journal_);
  RefPtr<ProbeAction> action = rp::makeRef<ProbeAction>(0);
  addBusy(scene, node.get(), action.get());
  frames(1);
  ASSERT_EQ(action->stepped(), 1);

  scene->removeChild(node.get(), true);
  EXPECT_EQ(action->stops(), 1);
  EXPECT_EQ(action->getTarget(), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  // The node enters again but its action and its update are gone. The journal ends with "node
  // enter", with no update after it in spite of the two frames.
  scene->addChild(node.get());
  frames(2);
  EXPECT_EQ(action->stepped(), 1);
  EXPECT_EQ(journal_, (Journal{"node enter", "node update", "node exit", "node cleanup", "node enter"}));
}

TEST_F(TreeTest, RemovalWithoutCleanupPausesUntilTheNodeRunsAgain) {
  rp::Scene* scene = runNewScene();
  RefPtr<Probe> node = makeProbe("node", &journal_);
  RefPtr<ProbeAction> action = rp::makeRef<ProbeAction>(0);
  addBusy(scene, node.get(), action.get());

  // Removed before any frame has run, so the step count is still 0 and must stay there while the
  // node is out of the scene.
  scene->removeChild(node.get(), false);
  frames(3);
  EXPECT_EQ(action->stepped(), 0);
  scene->addChild(node.get());
  frames(2);
  EXPECT_EQ(action->stepped(), 2);
  // Two updates for the two frames after the return; the three frames spent outside are not made
  // up for.
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "node update"), 2);
}

TEST_F(TreeTest, ActionsAndSchedulesOfANodeNotRunningWaitUntilItEnters) {
  rp::Scene* scene = runNewScene();
  RefPtr<Probe> node = makeProbe("node", &journal_);
  RefPtr<ProbeAction> action = rp::makeRef<ProbeAction>(0);
  int ticks = 0;
  // The node has no parent yet, so everything added here is registered in a paused state and waits
  // for the node to enter.
  node->runAction(action.get());
  node->schedule([&](float) { ++ticks; }, "tick");
  node->scheduleUpdate();
  frames(3);
  EXPECT_EQ(action->stepped(), 0);
  EXPECT_EQ(ticks, 0);

  scene->addChild(node.get());
  frames(2);
  EXPECT_EQ(action->stepped(), 2);
  EXPECT_EQ(ticks, 2);
}

TEST_F(TreeTest, RemoveAllChildrenDetachesEveryChild) {
  rp::Scene* scene = runNewScene();
  RefPtr<Probe> a = makeProbe("a", &journal_);
  RefPtr<Probe> b = makeProbe("b", &journal_);
  scene->addChild(a.get());
  scene->addChild(b.get());
  // Drops the two enter entries, so only the removal is compared. Each child exits and is cleaned
  // up before the next one is touched.
  journal_.clear();

  scene->removeAllChildrenWithCleanup(true);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_EQ(journal_, (Journal{"a exit", "a cleanup", "b exit", "b cleanup"}));
}

TEST_F(TreeTest, DestroyingANodeDropsItsActionsAndSchedules) {
  RefPtr<ProbeAction> action = rp::makeRef<ProbeAction>(0);
  rp::Scene* scene = runNewScene();
  {
    RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    node->runAction(action.get());
    node->schedule([](float) {}, "tick");
    // Leaves out the cleanup on purpose, so the action and the schedule are still attached when
    // the node is destroyed.
    node->removeFromParentAndCleanup(false);
  }
  // The pool still holds the reference from create, so the node dies here and not at the end of
  // the block. The action's count of 1 then shows that only the test's handle is left.
  rp::AutoreleasePool::shared().drain();
  EXPECT_EQ(action->getTarget(), nullptr);
  EXPECT_EQ(action->retainCount(), 1u);
  frames(1);
  EXPECT_EQ(action->stepped(), 0);
}

TEST_F(TreeTest, DisplayedOpacityAndColourCascadeOnlyWhenTheParentSaysSo) {
  Node* parent = Node::create();
  Node* child = Node::create();
  Node* grandchild = Node::create();
  parent->addChild(child);
  child->addChild(grandchild);
  parent->setOpacity(128);
  parent->setColor({255, 0, 128});
  child->setOpacity(128);
  // Without cascading the child shows its own values, whatever the parent has.
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(child->getDisplayedColor(), rp::Color3B::kWhite);

  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  // The opacities multiply: 128 × 128 / 255 is about 64. White times the parent's colour is the
  // parent's colour.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(child->getDisplayedColor(), (rp::Color3B{255, 0, 128}));
  // Cascading is decided at each level. The child does not pass anything on yet, so the grandchild
  // stays at 255. Once it does, the grandchild takes the child's displayed 64 and not its own
  // setting of 128.
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
  child->setCascadeOpacityEnabled(true);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
}

TEST_F(TreeTest, UserObjectIsHeldAndCreateFailsWhenInitFails) {
  RefPtr<Node> object(Node::create());
  rp::AutoreleasePool::shared().drain();
  {
    RefPtr<Node> holder(Node::create());
    int data = 3;
    holder->setUserObject(object.get());
    // The user object is retained, which raises its count to 2, whereas the user data comes back
    // as the same bare pointer.
    holder->setUserData(&data);
    EXPECT_EQ(object->retainCount(), 2u);
    EXPECT_EQ(holder->getUserData(), &data);
    EXPECT_EQ(holder->getUserObject(), object.get());
    // Takes away the pool's reference to the holder, so the end of the block destroys it. That
    // releases the object, whose count falls back to 1.
    rp::AutoreleasePool::shared().drain();
  }
  EXPECT_EQ(object->retainCount(), 1u);
  EXPECT_EQ(FailingNode::create(), nullptr);
}
