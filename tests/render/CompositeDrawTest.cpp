/*
 * Renders bitmap-font labels and a nine-slice panel, then reads back single pixels and the
 * renderer's counters. Each test builds a small tree under a root node, draws it once and samples
 * points just inside and just outside the expected edges. The fixture keeps the label resources
 * alive while the renderer is up, so they are made after it and dropped before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "RendererFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/text/LabelBMFont.h"
#include "support/LabelResources.h"
#include "support/TestSupport.h"

namespace {

using rptest::Frame;
using rptest::Rgba;

// The block colour tests/data/text/label/make_fixtures.py paints each glyph with.
Rgba glyphColour(int codePoint) {
  // Each channel wraps at 256: for 'A', code 65, the products 3445, 6305 and 12545 leave 117, 161
  // and 1.
  return {static_cast<std::uint8_t>(codePoint * 53 % 256), static_cast<std::uint8_t>(codePoint * 97 % 256),
          static_cast<std::uint8_t>(codePoint * 193 % 256), 255};
}

class CompositeDrawTest : public rptest::RendererTest {
 protected:
  void SetUp() override {
    rptest::RendererTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    fonts_ = std::make_unique<rptest::LabelResources>();
  }
  void TearDown() override {
    // Undoes SetUp in reverse order. After an early return there the pointer is null and the reset
    // does nothing.
    fonts_.reset();
    rptest::RendererTest::TearDown();
  }

  std::unique_ptr<rptest::LabelResources> fonts_;
};

// "AV" with its lower-left corner at (4, 4): A's block spans x 0 … 10 of the label, V's (kerned
// 2 closer) 9 … 19; both hang 2 below the line's top at 20 and are 14 high.
TEST_F(CompositeDrawTest, DrawsEachGlyphFromItsPageInOneCall) {
  rp::RefPtr<rp::Node> root = rp::Node::create();
  rp::LabelBMFont* label = rp::LabelBMFont::create("AV", "label.fnt");
  ASSERT_NE(label, nullptr);
  label->setAnchorPoint({0, 0});
  label->setPosition(4, 4);
  root->addChild(label);
  Frame frame = draw(root.get());

  // In the frame the glyphs reach from y = 8 to 22, A from x = 4 and V up to x = 23. The samples
  // at (4, 8) and (22, 8) are thus outermost pixels, and (24, 15) lies beyond the V.
  EXPECT_TRUE(rptest::near(frame.at(6, 15), glyphColour('A'), 1)) << frame.at(6, 15);
  EXPECT_TRUE(rptest::near(frame.at(4, 8), glyphColour('A'), 1)) << frame.at(4, 8);
  EXPECT_TRUE(rptest::near(frame.at(16, 21), glyphColour('V'), 1)) << frame.at(16, 21);
  EXPECT_TRUE(rptest::near(frame.at(22, 8), glyphColour('V'), 1)) << frame.at(22, 8);
  EXPECT_EQ(frame.at(10, 22), rptest::kBlack) << "the 2 points above the glyphs";
  EXPECT_EQ(frame.at(24, 15), rptest::kBlack);
  // Two sprites but one call, so the glyphs must have been batched.
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1);
  EXPECT_EQ(renderer_->getLastFrameStats().spritesDrawn, 2);
}

TEST_F(CompositeDrawTest, FadesItsGlyphsWithTheLabelsOpacity) {
  rp::RefPtr<rp::Node> root = rp::Node::create();
  rp::LabelBMFont* label = rp::LabelBMFont::create("A", "label.fnt");
  ASSERT_NE(label, nullptr);
  label->setAnchorPoint({0, 0});
  label->setPosition(4, 4);
  // 51 of 255 is one fifth, and over the black background each channel shrinks to that share: 117
  // becomes 23. The tolerance of 1 absorbs rounding.
  label->setOpacity(51);
  root->addChild(label);
  Rgba full = glyphColour('A');
  Rgba expected{static_cast<std::uint8_t>(full[0] / 5), static_cast<std::uint8_t>(full[1] / 5),
                static_cast<std::uint8_t>(full[2] / 5), 255};
  Rgba pixel = draw(root.get()).at(6, 15);
  EXPECT_TRUE(rptest::near(pixel, expected, 1)) << pixel << " is not " << expected;
}

// A 6 × 6 picture with a red ring 2 texels wide round a green centre, cut at the ring and
// stretched to 30 × 20 at (4, 4): the ring stays 2 wide, the centre fills the rest.
TEST_F(CompositeDrawTest, StretchesANineSliceSpriteAroundItsFixedCorners) {
  std::vector<Rgba> texels;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) texels.push_back(x >= 2 && x < 4 && y >= 2 && y < 4 ? rptest::kGreen : rptest::kRed);
  }
  rp::SpriteFrame* frame = rp::SpriteFrame::create(rptest::makeTexture(6, 6, texels), rp::Rect(0, 0, 6, 6));
  // The inner rectangle starts at (2, 2) and is 2 by 2, which leaves a border of 2 texels on each
  // side.
  rp::Scale9Sprite* panel = rp::Scale9Sprite::createWithSpriteFrame(frame, rp::Rect(2, 2, 2, 2));
  ASSERT_NE(panel, nullptr);
  panel->setPreferredSize({30, 20});
  panel->setAnchorPoint({0, 0});
  panel->setPosition(4, 4);
  rp::RefPtr<rp::Node> root = rp::Node::create();
  root->addChild(panel);
  Frame drawn = draw(root.get());

  // The panel covers x 4 to 33 and y 4 to 23, so these are its corners and points on its four
  // edges. Naming std::pair once lets the remaining elements take that type.
  for (auto [x, y] : {std::pair{4, 4}, {33, 23}, {4, 23}, {33, 4}, {5, 14}, {32, 14}, {19, 5}, {19, 22}}) {
    EXPECT_EQ(drawn.at(x, y), rptest::kRed) << "ring at " << x << ", " << y;
  }
  for (auto [x, y] : {std::pair{6, 6}, {31, 21}, {19, 14}}) {
    EXPECT_EQ(drawn.at(x, y), rptest::kGreen) << "centre at " << x << ", " << y;
  }
  // The first pixel columns and rows past the right and top edges must stay untouched.
  EXPECT_EQ(drawn.at(34, 14), rptest::kBlack);
  EXPECT_EQ(drawn.at(19, 24), rptest::kBlack);
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1) << "nine slices of one texture";
}

}  // namespace
