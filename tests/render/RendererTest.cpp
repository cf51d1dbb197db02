/*
 * Checks the pixels the renderer produces for sprites, colour layers, cameras, rotation,
 * letterboxing and scene fades. Each test builds a tree, mostly under the fixture's `root_`, draws
 * it into an offscreen target and compares chosen pixels with values worked out by hand. Probes
 * sit just inside and just outside an edge, so a shift of one pixel or a mirrored axis is noticed.
 * Coordinates count y from the bottom, and colours that were blended or tinted are compared with a
 * small tolerance for rounding.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "RendererFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace {

using rptest::Frame;
using rptest::kBlack;
using rptest::kBlue;
using rptest::kGreen;
using rptest::kRed;
using rptest::kWhite;
using rptest::Rgba;

class RendererPixelTest : public rptest::RootedRendererTest {};

// The quadrant texture scaled 8 times is 16 × 16 pixels; centred on (20, 20) it covers 12 … 27.
TEST_F(RendererPixelTest, DrawsASpriteWithItsTexelsWhereItsAnchorPlacesIt) {
  root_->addChild(rptest::spriteAt(rptest::quadrantTexture(), 20, 20, 8));
  Frame frame = draw(root_.get());

  // Each texel becomes an 8 × 8 block, and the blocks meet between pixels 19 and 20 on both axes.
  // Probing the outer corners and both sides of that seam fixes position, scale and orientation
  // together.
  EXPECT_EQ(frame.at(12, 27), kRed) << "the image's top-left texel at the top left";
  EXPECT_EQ(frame.at(19, 20), kRed);
  EXPECT_EQ(frame.at(20, 20), kGreen);
  EXPECT_EQ(frame.at(27, 27), kGreen);
  EXPECT_EQ(frame.at(12, 12), kBlue);
  EXPECT_EQ(frame.at(19, 19), kBlue);
  EXPECT_EQ(frame.at(27, 12), kWhite);
  // The first pixel beyond each of the four edges.
  for (auto [x, y] : {std::pair{11, 20}, {28, 20}, {20, 11}, {20, 28}}) {
    EXPECT_EQ(frame.at(x, y), kBlack) << "outside at " << x << ", " << y;
  }
  EXPECT_EQ(renderer_->getLastFrameStats().spritesDrawn, 1);
}

struct FlipCase {
  const char* name;
  bool flipX;
  bool flipY;
  Rgba topLeft;
  Rgba bottomRight;
};

void PrintTo(const FlipCase& c, std::ostream* out) { *out << c.name; }

class SpriteFlipTest : public RendererPixelTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(SpriteFlipTest, MirrorsThePicture) {
  const FlipCase& flip = GetParam();
  rp::Sprite* sprite = rptest::spriteAt(rptest::quadrantTexture(), 20, 20, 8);
  sprite->setFlipX(flip.flipX);
  sprite->setFlipY(flip.flipY);
  root_->addChild(sprite);
  Frame frame = draw(root_.get());

  // One pixel in from the corners of the 12 … 27 square, so each probe falls well inside a single
  // quadrant.
  EXPECT_EQ(frame.at(13, 26), flip.topLeft);
  EXPECT_EQ(frame.at(26, 13), flip.bottomRight);
  EXPECT_EQ(frame.at(11, 26), kBlack) << "flips stay inside the content box";
}

// The picture is red, green over blue, white. Flipping x swaps the columns, which brings green to
// the top left and blue to the bottom right; flipping y swaps the rows; both together exchange
// opposite corners.
INSTANTIATE_TEST_SUITE_P(Flips, SpriteFlipTest,
                         testing::Values(FlipCase{"None", false, false, kRed, kWhite},
                                         FlipCase{"X", true, false, kGreen, kBlue},
                                         FlipCase{"Y", false, true, kBlue, kGreen},
                                         FlipCase{"XAndY", true, true, kWhite, kRed}),
                         [](const testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.name); });

// A green parent with a large red child behind it (z −1) and a small blue child in front (z 1).
TEST_F(RendererPixelTest, DrawsNegativeZChildrenBehindTheParentAndTheRestInFront) {
  // The parent is 4 × 4 at scale 4, so it covers x 22 … 37. The children sit at its local centre
  // (2, 2) and inherit the scale: the red one is 4 × 2 × 4 = 32 pixels wide and covers 14 … 45,
  // the blue one is 8 wide and covers 26 … 33. Hence x = 30 sees all three, 24 misses the blue,
  // and 19 sees only the red.
  rp::Sprite* parent = rptest::spriteAt(rptest::solidTexture(kGreen), 30, 24, 4);
  rp::Sprite* behind = rptest::spriteAt(rptest::solidTexture(kRed), 2, 2, 2);
  rp::Sprite* front = rptest::spriteAt(rptest::solidTexture(kBlue), 2, 2, 0.5f);
  // Added before the child that belongs behind, so the order of arrival cannot produce the
  // expected picture by accident.
  parent->addChild(front, 1);
  parent->addChild(behind, -1);
  root_->addChild(parent);

  Frame frame = draw(root_.get());
  EXPECT_EQ(frame.at(30, 24), kBlue);
  EXPECT_EQ(frame.at(24, 24), kGreen);
  EXPECT_EQ(frame.at(19, 24), kRed);

  // At −2 the blue sprite lies below the red one at −1 as well as below the parent.
  parent->reorderChild(front, -2);
  frame = draw(root_.get());
  EXPECT_EQ(frame.at(30, 24), kGreen) << "moved behind the parent";

  parent->reorderChild(behind, 2);
  frame = draw(root_.get());
  EXPECT_EQ(frame.at(30, 24), kRed) << "the large child now covers the parent";
}

TEST_F(RendererPixelTest, DrawsSiblingsOfEqualZInTheOrderTheyArrived) {
  // Red covers x 16 … 23 and blue 18 … 25, so x = 17 is red alone and x = 20 is shared, where the
  // later sprite must win.
  root_->addChild(rptest::spriteAt(rptest::solidTexture(kRed), 20, 20, 2));
  root_->addChild(rptest::spriteAt(rptest::solidTexture(kBlue), 22, 20, 2));
  Frame frame = draw(root_.get());
  EXPECT_EQ(frame.at(17, 20), kRed);
  EXPECT_EQ(frame.at(20, 20), kBlue);
}

TEST_F(RendererPixelTest, AnInvisibleNodeHidesItsWholeSubtree) {
  rp::Node* hidden = rp::Node::create();
  hidden->addChild(rptest::spriteAt(rptest::solidTexture(kRed), 20, 20, 2));
  // Only the parent is hidden; the sprite's own flag is left alone, so the renderer has to skip
  // the subtree at the parent.
  hidden->setVisible(false);
  root_->addChild(hidden);
  Frame frame = draw(root_.get());
  EXPECT_EQ(frame.at(20, 20), kBlack);
  EXPECT_EQ(renderer_->getLastFrameStats().spritesDrawn, 0);
}

struct OpacityCase {
  const char* name;
  std::uint8_t spriteOpacity;
  std::uint8_t parentOpacity;
  bool cascade;
  Rgba expected;
};

void PrintTo(const OpacityCase& c, std::ostream* out) { *out << c.name; }

class SpriteOpacityTest : public RendererPixelTest, public testing::WithParamInterface<OpacityCase> {};

// White at 128/255 over blue, premultiplied: (128, 128, 128) + (0, 0, 255) × (1 − 128/255).
TEST_P(SpriteOpacityTest, BlendsPremultipliedOverAColourLayer) {
  const OpacityCase& opacity = GetParam();
  root_->addChild(rp::LayerColor::create({0, 0, 255, 255}, 64, 48));
  rp::Node* parent = rp::Node::create();
  parent->setOpacity(opacity.parentOpacity);
  parent->setCascadeOpacityEnabled(opacity.cascade);
  rp::Sprite* sprite = rptest::spriteAt(rptest::solidTexture(kWhite), 20, 20, 2);
  sprite->setOpacity(opacity.spriteOpacity);
  parent->addChild(sprite);
  root_->addChild(parent);

  // The tolerance of 1 allows for rounding when 128/255 is stored and blended in 8 bits.
  Rgba pixel = draw(root_.get()).at(20, 20);
  EXPECT_TRUE(rptest::near(pixel, opacity.expected, 1)) << pixel << " is not " << opacity.expected;
}

// Halving the sprite's own opacity and cascading the parent's must give the same pixel, since 255
// × 128/255 = 128. Without the cascade the parent's 128 has no effect and the sprite stays fully
// white; at opacity 0 the blue layer shows unchanged.
INSTANTIATE_TEST_SUITE_P(
    Opacities, SpriteOpacityTest,
    testing::Values(OpacityCase{"Own", 128, 255, false, {128, 128, 255, 255}},
                    OpacityCase{"CascadedFromParent", 255, 128, true, {128, 128, 255, 255}},
                    OpacityCase{"ParentWithoutCascade", 255, 128, false, {255, 255, 255, 255}},
                    OpacityCase{"Transparent", 0, 255, false, {0, 0, 255, 255}}),
    [](const testing::TestParamInfo<OpacityCase>& info) { return std::string(info.param.name); });

TEST_F(RendererPixelTest, TintsASpriteWithItsColour) {
  rp::Sprite* sprite = rptest::spriteAt(rptest::solidTexture(kWhite), 20, 20, 2);
  // The tint multiplies the texel, so on a white texture the result is the tint itself, within
  // rounding.
  sprite->setColor({255, 128, 0});
  root_->addChild(sprite);
  EXPECT_TRUE(rptest::near(draw(root_.get()).at(20, 20), {255, 128, 0, 255}, 1));
}

TEST_F(RendererPixelTest, FillsAColourLayerFromItsLowerLeftCorner) {
  rp::LayerColor* layer = rp::LayerColor::create({10, 200, 30, 255}, 20, 10);
  layer->setPosition(5, 5);
  root_->addChild(layer);
  Frame frame = draw(root_.get());

  // A 20 × 10 layer placed at (5, 5) fills x 5 … 24 and y 5 … 14. Its position is its lower-left
  // corner, unlike the sprites in these tests, which are placed by their centre.
  const Rgba colour{10, 200, 30, 255};
  EXPECT_EQ(frame.at(5, 5), colour);
  EXPECT_EQ(frame.at(24, 14), colour);
  for (auto [x, y] : {std::pair{4, 5}, {25, 5}, {5, 4}, {5, 15}}) {
    EXPECT_EQ(frame.at(x, y), kBlack) << "outside at " << x << ", " << y;
  }
}

// Red at 128/255 over blue: (128, 0, 0) premultiplied, plus blue × (1 − 128/255).
TEST_F(RendererPixelTest, BlendsATranslucentColourLayerPremultiplied) {
  root_->addChild(rp::LayerColor::create({0, 0, 255, 255}, 64, 48));
  // Covers only x 0 … 31, so the probe at x = 40 shows the blue layer without any blending.
  root_->addChild(rp::LayerColor::create({255, 0, 0, 128}, 32, 48));
  Frame frame = draw(root_.get());
  EXPECT_TRUE(rptest::near(frame.at(10, 10), {128, 0, 127, 255}, 1)) << frame.at(10, 10);
  EXPECT_EQ(frame.at(40, 10), kBlue);
}

TEST_F(RendererPixelTest, ShiftsALayersDrawingByItsCameraCentre) {
  rp::Layer* layer = rp::Layer::create();
  // Moving the view to (10, 4) shifts the content the other way: the sprite at (30, 20) appears at
  // (30 − 10, 20 − 4) = (20, 16).
  layer->getCamera()->setCenter(10, 4, 0);
  layer->addChild(rptest::spriteAt(rptest::solidTexture(kRed), 30, 20, 1));
  root_->addChild(layer);
  Frame frame = draw(root_.get());
  EXPECT_EQ(frame.at(20, 16), kRed);
  EXPECT_EQ(frame.at(30, 20), kBlack);
  EXPECT_FALSE(layer->getCamera()->isDirty()) << "the renderer consumed the view";
}

TEST_F(RendererPixelTest, RotatesChildrenWithTheirParentClockwise) {
  rp::Node* parent = rp::Node::create();
  parent->setPosition(32, 24);
  parent->setRotation(90);
  // 8 × 8, centred 10 points along the parent's x axis, which now points down the screen.
  parent->addChild(rptest::spriteAt(rptest::quadrantTexture(), 10, 0, 4));
  root_->addChild(parent);
  Frame frame = draw(root_.get());

  // Where the child would stand if the parent's rotation were ignored.
  EXPECT_EQ(frame.at(42, 24), kBlack);
  // The child's centre turns from (10, 0) to (0, −10) and lands at (32, 14), so it covers x 28 …
  // 35 and y 10 … 17. The four probes take one pixel from each quadrant, which tells a clockwise
  // turn from a counter-clockwise one and from a child that moved without turning.
  EXPECT_EQ(frame.at(34, 16), kRed) << "the picture's top-left quadrant turned to the top right";
  EXPECT_EQ(frame.at(34, 10), kGreen);
  EXPECT_EQ(frame.at(29, 16), kBlue);
  EXPECT_EQ(frame.at(29, 10), kWhite);
}

// 480 × 320 shown all in 1280 × 720 is scaled 2.25 to 1080 × 720, with 100-pixel bars left and right.
TEST_F(RendererPixelTest, LetterboxesTheDesignScreenWithBlackBars) {
  resize({1280, 720});
  rp::Director::shared()->setDesignResolutionSize(480, 320, rp::ResolutionPolicy::kShowAll);
  root_->addChild(rp::LayerColor::create({255, 255, 255, 255}, 480, 320));
  rp::Sprite* corner = rptest::spriteAt(rptest::solidTexture(kRed), 0, 0, 1);
  // Puts the sprite's lower-left corner on the design origin. Centred there, half of it would fall
  // outside the design screen on each axis.
  corner->setAnchorPoint({0, 0});
  root_->addChild(corner);
  Frame frame = draw(root_.get());

  EXPECT_EQ(frame.at(99, 360), kBlack);
  EXPECT_EQ(frame.at(100, 360), kWhite);
  EXPECT_EQ(frame.at(1179, 360), kWhite);
  EXPECT_EQ(frame.at(1180, 360), kBlack);
  EXPECT_EQ(frame.at(640, 0), kWhite);
  EXPECT_EQ(frame.at(640, 719), kWhite);
  EXPECT_EQ(frame.at(100, 0), kRed) << "the design origin at the viewport's lower-left corner";
  EXPECT_EQ(frame.at(108, 8), kRed) << "4 points are 9 pixels";
  // The red square is 4 × 2.25 = 9 pixels wide and covers x 100 … 108 and y 0 … 8, so this pixel
  // is already past it.
  EXPECT_EQ(frame.at(110, 10), kWhite);
}

TEST_F(RendererPixelTest, DrawsAFadeAsItsVisibleSceneUnderTheOverlay) {
  rp::Director* director = rp::Director::shared();
  rp::Scene* outgoing = rp::Scene::create();
  outgoing->addChild(rp::LayerColor::create({255, 0, 0, 255}, 64, 48));
  rp::Scene* incoming = rp::Scene::create();
  incoming->addChild(rp::LayerColor::create({0, 0, 255, 255}, 64, 48));
  director->runWithScene(outgoing);
  director->replaceScene(rp::TransitionFade::create(1, incoming, rp::Color3B::kBlack));
  // Runs one loop with no time passing, so the steps below add up from the start of the fade:
  // 0.25, then 0.25 + 0.5 = 0.75 of its one second.
  director->mainLoop(0);

  // The black overlay grows to full cover at the midpoint, so after a quarter it is half opaque
  // and leaves 255 × 0.5 ≈ 127 of the red.
  director->mainLoop(0.25f);
  EXPECT_TRUE(rptest::near(draw(director->getRunningScene()).at(32, 24), {127, 0, 0, 255}, 2))
      << "a quarter through: the outgoing scene half covered";
  // The overlay now recedes over the other scene and is half opaque again, which leaves about 127
  // of the blue.
  director->mainLoop(0.5f);
  EXPECT_TRUE(rptest::near(draw(director->getRunningScene()).at(32, 24), {0, 0, 127, 255}, 2))
      << "three quarters through: the incoming scene half covered";
}

}  // namespace
