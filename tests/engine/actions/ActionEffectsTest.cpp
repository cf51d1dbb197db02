/*
 * Checks what the move, rotate, scale and fade actions do to a node's properties, largely through
 * one table-driven test. A table row prepares the node, makes an action and names the property to
 * read; the test then compares that property half way and at the end. Separate tests cover what
 * the table cannot show: that scaling goes through an overridden setter, that a rotation remembers
 * the angle it was given, and that start values are taken when the action is run.
 */
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ActionsFixture.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"

using rp::Node;
using rp::Point;

namespace {

class ActionEffects : public actionstest::ActionsFixture {};

// What a leaf action does to one node property: the value half way (15 frames of 1/60 s into a
// 0.5 s action) and at the end.
struct EffectCase {
  const char* name;
  // Sets the start value; it has to run before the action does, because the action begins from
  // what it finds on the node.
  std::function<void(Node*)> prepare;
  // A factory rather than a ready action, since the table is initialised before any test runs and
  // the action should be created inside the test that uses it.
  std::function<rp::FiniteTimeAction*()> make;
  std::function<float(const Node*)> read;
  float halfway;
  float end;
};

class LeafActions : public ActionEffects, public ::testing::WithParamInterface<EffectCase> {};

// These readers give the properties one common signature, whatever type the getter itself returns,
// so that a table row can name one of them.
float x(const Node* n) { return n->getPositionX(); }
float rotation(const Node* n) { return n->getRotation(); }
float scaleY(const Node* n) { return n->getScaleY(); }
float opacity(const Node* n) { return n->getOpacity(); }

// The middle is the mean along the path taken. From 350 to 10 the path rises by 20 through 360,
// and the end is then 10, not 370; from 0 to 750 it covers just 30 degrees, so the middle is 15.
// ScaleBy multiplies: 2 × 16 = 32, with (2 + 32) / 2 = 17 half way. Opacities are whole numbers:
// 127.5 is expected as 128 and 177.5 as 178.
const EffectCase kEffectCases[] = {
    {"MoveTo", [](Node* n) { n->setPosition(10, 0); }, [] { return rp::MoveTo::create(0.5f, {30, 8}); }, x, 20, 30},
    {"MoveBy", [](Node* n) { n->setPosition(10, 0); }, [] { return rp::MoveBy::create(0.5f, {-20, 0}); }, x, 0, -10},
    {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return rp::RotateBy::create(0.5f, 90); }, rotation, 55, 100},
    // The short way round, across 0/360, and ending exactly on the destination.
    {"RotateToAcrossZeroUp", [](Node* n) { n->setRotation(350); }, [] { return rp::RotateTo::create(0.5f, 10); },
     rotation, 360, 10},
    {"RotateToAcrossZeroDown", [](Node* n) { n->setRotation(10); }, [] { return rp::RotateTo::create(0.5f, 350); },
     rotation, 0, 350},
    {"RotateToNoseUp", [](Node*) {}, [] { return rp::RotateTo::create(0.5f, -45); }, rotation, -22.5f, -45},
    {"RotateToAcross180", [](Node* n) { n->setRotation(170); }, [] { return rp::RotateTo::create(0.5f, -170); },
     rotation, 180, -170},
    {"RotateToFullTurnsAway", [](Node*) {}, [] { return rp::RotateTo::create(0.5f, 720 + 30); }, rotation, 15, 750},
    {"ScaleTo", [](Node* n) { n->setScale(1); }, [] { return rp::ScaleTo::create(0.5f, 2, 3); }, scaleY, 2, 3},
    {"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return rp::ScaleBy::create(0.5f, 16); }, scaleY, 17, 32},
    {"FadeTo", [](Node* n) { n->setOpacity(0); }, [] { return rp::FadeTo::create(0.5f, 80); }, opacity, 40, 80},
    // Fades start from the current opacity: a fade-out after a fade to 80 does not flash to 255.
    {"FadeOutFromPartial", [](Node* n) { n->setOpacity(80); }, [] { return rp::FadeOut::create(0.5f); }, opacity, 40,
     0},
    {"FadeInFromPartial", [](Node* n) { n->setOpacity(100); }, [] { return rp::FadeIn::create(0.5f); }, opacity, 178,
     255},
    {"FadeInFromZero", [](Node* n) { n->setOpacity(0); }, [] { return rp::FadeIn::create(0.5f); }, opacity, 128, 255},
};

}  // namespace

TEST_P(LeafActions, ReachHalfWayAtHalfTimeAndEndExactly) {
  const EffectCase& c = GetParam();
  c.prepare(node_);
  node_->runAction(c.make());
  frames(15);
  // Fifteen float steps need not add up to exactly 0.25 s, hence the tolerance. The end is
  // compared exactly, so the last step must land on the destination itself and not on a rounded
  // sum.
  EXPECT_NEAR(c.read(node_), c.halfway, 1e-3);
  frames(15);
  EXPECT_EQ(c.read(node_), c.end);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

// Names each case after its row, so a failure is reported by name and not by index. GoogleTest
// needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LeafActions, ::testing::ValuesIn(kEffectCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Fits every scale it is given, as auto-scaling sprites do.
class FittingNode : public Node {
 public:
  // Leads to the override below, so a uniform scale is counted and fitted in the same way.
  void setScale(float scale) override { setScale(scale, scale); }
  void setScale(float scaleX, float scaleY) override {
    ++fits;
    // Doubling x alone shows whether the setter was used: a scale of 1.5 stored directly would
    // leave x at 1.5 instead of 3. The qualified call avoids recursing into this override.
    Node::setScale(scaleX * 2, scaleY);
  }
  int fits = 0;
};

}  // namespace

TEST_F(ActionEffects, ScaleActionsGoThroughTheNodesScaleSetter) {
  auto* node = new FittingNode();
  scene_->addChild(node);
  node->release();
  node->runAction(rp::ScaleTo::create(0.5f, 1.5f));
  frames(30);
  // One call for each of the 30 frames in 0.5 s, so starting the action must not set the scale as
  // well.
  EXPECT_EQ(node->fits, 30);
  EXPECT_FLOAT_EQ(node->getScaleX(), 3);
  EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);
}

TEST_F(ActionEffects, RotateToKeepsItsDestinationForCallersToCompare) {
  auto* rotate = rp::RotateTo::create(0.2f, -45);
  rotate->setTag(88);
  node_->runAction(rotate);
  auto* running = dynamic_cast<rp::RotateTo*>(node_->getActionByTag(88));
  ASSERT_NE(running, nullptr);
  // The angle is kept as it was given and not normalised to 315.
  EXPECT_EQ(running->getDestinationAngle(), -45);
}

TEST_F(ActionEffects, StartStateIsTakenWhenTheActionIsRun) {
  node_->setPosition(0, 0);
  node_->runAction(rp::MoveBy::create(0.5f, {10, 0}));
  // This comes after the action has noted its start at 0, so the move ends at 0 + 10 and not at
  // 110.
  node_->setPosition(100, 0);
  frames(30);
  EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
}
