/*
 * Checks the geometry of nodes: mapping points between a node, its parent and the world, bounding
 * boxes, matrix arithmetic and the layer camera. Table-driven tests apply a Pose to a fresh node
 * and compare the result with values worked out by hand. The later tests build small trees, or
 * combine matrices directly, to pin down the order in which transforms apply. Comparisons of
 * computed points allow a small tolerance for rounding.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/scene/AffineTransform.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

using rp::AffineTransform;
using rp::Node;
using rp::Point;
using rp::Rect;
using rp::Size;

namespace {

// Absorbs float rounding, for instance from the sine and cosine of a rotation. It is an absolute
// limit, which suits the coordinates of up to a few hundred used here.
constexpr float kTolerance = 1e-4f;

void expectPoint(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance);
  EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
  EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

// The members after size have defaults that leave the node unscaled, unturned and anchored
// normally, so a table row can stop after the first three.
struct Pose {
  Point position;
  Point anchor;
  Size size;
  float scaleX = 1;
  float scaleY = 1;
  float rotation = 0;
  bool ignoreAnchor = false;
};

// Calls the setter for every field, so the pose alone determines the transform and no default of
// the node shows through.
void apply(Node* node, const Pose& pose) {
  node->setContentSize(pose.size);
  node->setAnchorPoint(pose.anchor);
  node->setPosition(pose.position);
  node->setScale(pose.scaleX, pose.scaleY);
  node->setRotation(pose.rotation);
  node->setIgnoreAnchorPointForPosition(pose.ignoreAnchor);
}

// local is a point in the node's own space and inParent is where the pose must put it.
struct TransformCase {
  const char* name;
  Pose pose;
  Point local;
  Point inParent;
};

class NodeToParent : public scenetest::SceneFixture, public ::testing::WithParamInterface<TransformCase> {};

// Hand-computed: rotation is clockwise about the anchor point, which lands on the position (or,
// when the anchor is ignored, the position places the lower-left corner).
const TransformCase kTransformCases[] = {
    {"Translation", {{10, 20}, {0, 0}, {40, 20}}, {0, 0}, {10, 20}},
    {"TranslationFarCorner", {{10, 20}, {0, 0}, {40, 20}}, {40, 20}, {50, 40}},
    {"AnchorLandsOnPosition", {{100, 50}, {0.5f, 0.5f}, {40, 20}}, {20, 10}, {100, 50}},
    {"AnchoredCorner", {{100, 50}, {0.5f, 0.5f}, {40, 20}}, {0, 0}, {80, 40}},
    {"ScaleAboutAnchor", {{100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2}, {0, 0}, {60, 30}},
    {"ScaleAboutAnchorFarCorner", {{100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2}, {40, 20}, {140, 70}},
    {"Rotate90ClockwiseTurnsRightToDown", {{100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 90}, {40, 10}, {100, 10}},
    {"Rotate90LowerLeftCorner", {{100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 90}, {0, 0}, {80, 90}},
    {"Rotate30", {{0, 0}, {0, 0}, {0, 0}, 1, 1, 30}, {10, 0}, {8.6602540f, -5}},
    {"Rotate180", {{0, 0}, {0, 0}, {0, 0}, 1, 1, 180}, {3, 4}, {-3, -4}},
    {"NonUniformScaleAnchorRight", {{5, 5}, {1, 0}, {10, 10}, 2, 3}, {0, 10}, {-15, 35}},
    {"IgnoredAnchorPlacesCorner", {{100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, true}, {0, 0}, {100, 50}},
    {"IgnoredAnchorStillPivots", {{100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 0, true}, {0, 0}, {80, 40}},
};

}  // namespace

// For Rotate90ClockwiseTurnsRightToDown the point (40, 10) lies (20, 0) from the anchor point,
// doubles to (40, 0), turns to (0, −40) and lands on (100, 10). For IgnoredAnchorStillPivots the
// anchor point sits at (100 + 20, 50 + 10), and the corner, (−40, −20) from it after scaling,
// lands on (80, 40).
TEST_P(NodeToParent, MapsPointsAsComputedByHand) {
  const TransformCase& c = GetParam();
  Node* node = Node::create();
  apply(node, c.pose);
  expectPoint(node->nodeToParentTransform().apply(c.local), c.inParent);
  // The inverse is checked with the same pair of points. This needs scales other than zero, which
  // holds for every row.
  expectPoint(node->parentToNodeTransform().apply(c.inParent), c.local);
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeToParent, ::testing::ValuesIn(kTransformCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// bounds is the expected axis-aligned rectangle in the parent's space, as origin and size.
struct BoundsCase {
  const char* name;
  Pose pose;
  Rect bounds;
};

class BoundingBox : public scenetest::SceneFixture, public ::testing::WithParamInterface<BoundsCase> {};

// In ScaledAndTurned90 the 40 × 20 content grows to 80 × 40 and turns into 40 × 80 around (100,
// 50), so its origin is (80, 10). SquareTurned45 is as wide as the diagonal, 10 × √2 = 14.14. The
// mirrored row shows that the size stays positive and the origin moves to −10 instead.
const BoundsCase kBoundsCases[] = {
    {"Plain", {{10, 20}, {0, 0}, {40, 20}}, {10, 20, 40, 20}},
    {"Centred", {{100, 50}, {0.5f, 0.5f}, {40, 20}}, {80, 40, 40, 20}},
    {"ScaledAndTurned90", {{100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 90}, {80, 10, 40, 80}},
    {"SquareTurned45", {{0, 0}, {0.5f, 0.5f}, {10, 10}, 1, 1, 45}, {-7.0710678f, -7.0710678f, 14.142136f, 14.142136f}},
    {"NonUniformScale", {{5, 5}, {1, 0}, {10, 10}, 2, 3}, {-15, 5, 20, 30}},
    {"MirroredByNegativeScale", {{0, 0}, {0, 0}, {10, 10}, -1, 1}, {-10, 0, 10, 10}},
};

}  // namespace

TEST_P(BoundingBox, IsTheContentRectangleInTheParentsSpace) {
  const BoundsCase& c = GetParam();
  Node* node = Node::create();
  apply(node, c.pose);
  expectRect(node->boundingBox(), c.bounds);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundingBox, ::testing::ValuesIn(kBoundsCases),
                         [](const auto& info) { return std::string(info.param.name); });

class WorldTransform : public scenetest::SceneFixture {};

TEST_F(WorldTransform, ComposesTheAncestorsAndInvertsBack) {
  Node* parent = Node::create();
  parent->setPosition(100, 0);
  parent->setScale(2);
  Node* child = Node::create();
  child->setPosition(10, 10);
  parent->addChild(child);
  Node* grandchild = Node::create();
  grandchild->setRotation(90);
  child->addChild(grandchild);

  // The parent doubles the child's offset and then adds its own position: 100 + 2 × 10 = 120 and 2
  // × 10 = 20. A point 5 to the right in the child is therefore 10 further in the world.
  expectPoint(child->convertToWorldSpace({0, 0}), {120, 20});
  expectPoint(child->convertToWorldSpace({5, 0}), {130, 20});
  expectPoint(child->convertToNodeSpace({130, 20}), {5, 0});
  // (1, 0) turned clockwise by 90 is (0, −1) in the child, scaled by 2 in the world.
  expectPoint(grandchild->convertToWorldSpace({1, 0}), {120, 18});
  expectPoint(grandchild->convertToNodeSpace({120, 18}), {1, 0});
  // The left operand applies first, so this goes out to the world and back again. An arbitrary
  // point has to return to itself.
  const AffineTransform roundTrip = grandchild->nodeToWorldTransform().concat(grandchild->worldToNodeTransform());
  expectPoint(roundTrip.apply({-7, 3}), {-7, 3});
}

TEST_F(WorldTransform, ChangesAreSeenAfterTheTransformWasRead) {
  Node* node = Node::create();
  node->setPosition(1, 1);
  // Reading the transform before changing the node matters: a matrix kept from this call would
  // make the checks below fail if a setter did not renew it.
  expectPoint(node->convertToWorldSpace({0, 0}), {1, 1});
  node->setPosition(5, 6);
  expectPoint(node->convertToWorldSpace({0, 0}), {5, 6});
  node->setContentSize({10, 10});
  node->setAnchorPoint({1, 1});
  // The anchor (1, 1) of a 10 × 10 node is the point (10, 10). It lands on the position (5, 6), so
  // the corner moves to (−5, −4).
  expectPoint(node->convertToWorldSpace({0, 0}), {-5, -4});
  EXPECT_EQ(node->getAnchorPointInPoints(), Point(10, 10));
}

TEST(AffineTransformMath, ConcatAppliesTheFirstThenTheSecond) {
  const AffineTransform scale{2, 0, 0, 2, 0, 0};
  const AffineTransform shift = AffineTransform::translation(1, 0);
  // Scaling first takes (1, 1) to (2, 2) and the shift makes it (3, 2). In the other order it goes
  // to (2, 1) and then (4, 2).
  expectPoint(scale.concat(shift).apply({1, 1}), {3, 2});
  expectPoint(shift.concat(scale).apply({1, 1}), {4, 2});
}

TEST(AffineTransformMath, SingularTransformInvertsToTheIdentity) {
  // The determinant is 0, so no inverse exists. The result is the plain identity, and the
  // translation of (5, 5) is not carried into it.
  const AffineTransform flat{0, 0, 0, 0, 5, 5};
  EXPECT_EQ(flat.invert(), AffineTransform::identity());
}

class LayerCamera : public scenetest::SceneFixture {};

// The level's camera points the game layer's view at d (centre (d.x, d.y, 0), eye (d.x, d.y, its
// distance)), which shifts everything the layer draws by −d in the layer's own space.
TEST_F(LayerCamera, ShiftsWhatTheLayerDrawsButNotItsTransforms) {
  rp::Layer* layer = rp::Layer::create();
  layer->setPosition(10, 0);
  layer->setScale(0.5f);
  Node* child = Node::create();
  child->setPosition(100, 50);
  layer->addChild(child);
  // A layer has no camera until getCamera is first called, and without one the view is not
  // shifted.
  EXPECT_FALSE(layer->hasCamera());
  expectPoint(layer->getViewTranslation(), {0, 0});

  rp::Camera* camera = layer->getCamera();
  // The eye keeps its distance and gets the same x and y as the centre. The view thus stays
  // straight on, and the effect is a pure shift.
  const float distance = camera->getEye().z;
  camera->setCenter(100, 50, 0);
  camera->setEye(100, 50, distance);

  EXPECT_TRUE(camera->isDirty());
  EXPECT_EQ(camera->getEye(), (rp::Camera::Vec3{100, 50, distance}));
  expectPoint(layer->getViewTranslation(), {-100, -50});
  // Drawing subtracts the camera's (100, 50) first, so the child sits at the layer's origin and
  // lands on (10, 0). The ordinary transform ignores the camera: 100 × 0.5 + 10 = 60 and 50 × 0.5
  // = 25.
  expectPoint(layer->nodeToParentDrawTransform().apply(child->getPosition()), {10, 0});
  expectPoint(layer->nodeToParentTransform().apply(child->getPosition()), {60, 25});
  expectPoint(child->convertToWorldSpace({0, 0}), {60, 25});

  camera->restore();
  expectPoint(layer->getViewTranslation(), {0, 0});
  EXPECT_FALSE(camera->isDirty());
}

TEST_F(LayerCamera, LayerScalesAboutItsOriginSoAZoomCanKeepTheScreenCentre) {
  // Zooming to s with the position c − c·s keeps the screen centre c in place (480 × 320 window).
  rp::Layer* layer = rp::Layer::create();
  const Point centre(240, 160);
  layer->setScale(0.7f);
  // The position is (240 − 168, 160 − 112) = (72, 48), and the centre maps to 240 × 0.7 + 72 =
  // 240. This works only while the layer scales about its lower-left corner; another pivot would
  // add an offset of its own.
  layer->setPosition(centre - centre * 0.7f);
  expectPoint(layer->convertToWorldSpace(centre), centre);
  expectPoint(layer->convertToWorldSpace({0, 0}), {72, 48});
  EXPECT_EQ(layer->getContentSize(), Size(480, 320));
}
