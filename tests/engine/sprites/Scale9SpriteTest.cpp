/*
 * Checks how a panel is cut from one sprite frame into nine slices and how these are placed and
 * stretched when the panel is resized. Most tests build a panel from the same 30 x 30 frame,
 * change its size, insets or colour, and then read the result from the child sprites. Texture
 * rectangles count y downwards inside the texture, while slice positions count y upwards from the
 * panel's lower left corner. The texture is blank, as the tests compare coordinates and vertex
 * colours, never sampled pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneFixture.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "support/ResourceRoot.h"
#include "support/TestSupport.h"

using rp::Point;
using rp::Rect;
using rp::Scale9Sprite;
using rp::Size;
using rp::Sprite;
using rp::SpriteFrame;
using Slice = rp::Scale9Sprite::Slice;

namespace {

class Scale9SpriteTest : public scenetest::SceneFixture {
 protected:
  // A 30 x 30 frame at (10, 20) of a 64 x 64 texture.
  rp::RefPtr<SpriteFrame> frame(bool rotated = false) const {
    // Offset zero and an original size equal to the rectangle describe an untrimmed frame. If
    // rotated, 30 x 30 is still the size as shown; being square, it covers the same texture area
    // either way.
    return SpriteFrame::create(texture_.get(), Rect(10, 20, 30, 30), rotated, {}, {30, 30});
  }

  rp::RefPtr<rp::Texture2D> texture_ = rp::makeRef<rp::Texture2D>(rp::Image(64, 64), "");
  rptest::TempDir dir_;
  // Makes the temporary directory the place where resource names are looked up. It has to be
  // declared after dir_, whose path it takes.
  rptest::ResourceRoot root_{dir_.path()};
};

struct SliceCase {
  const char* name;
  Slice slice;
  // Absolute position in the texture: the frame's origin (10, 20) is already added to the cut
  // inside the frame.
  Rect textureRect;
  // Lower left corner of the slice within the 60 x 40 panel. The top row sits at 40 - 10 = 30 and
  // the right column at 60 - 10 = 50.
  Point position;
  float scaleX;
  float scaleY;
};

// The middle third of the 30 x 30 frame is (10, 10, 10, 10); stretched to 60 x 40 the middle
// column is 40 wide and the middle row 20 high, so the centre scales by (4, 2).
const SliceCase kSliceCases[] = {
    {"TopLeft", Slice::TopLeft, {10, 20, 10, 10}, {0, 30}, 1, 1},
    {"Top", Slice::Top, {20, 20, 10, 10}, {10, 30}, 4, 1},
    {"TopRight", Slice::TopRight, {30, 20, 10, 10}, {50, 30}, 1, 1},
    {"Left", Slice::Left, {10, 30, 10, 10}, {0, 10}, 1, 2},
    {"Centre", Slice::Centre, {20, 30, 10, 10}, {10, 10}, 4, 2},
    {"Right", Slice::Right, {30, 30, 10, 10}, {50, 10}, 1, 2},
    {"BottomLeft", Slice::BottomLeft, {10, 40, 10, 10}, {0, 0}, 1, 1},
    {"Bottom", Slice::Bottom, {20, 40, 10, 10}, {10, 0}, 4, 1},
    {"BottomRight", Slice::BottomRight, {30, 40, 10, 10}, {50, 0}, 1, 1},
};

// Joins the fixture with a parameter, so each slice becomes a test of its own with a fresh panel.
class Scale9Slices : public Scale9SpriteTest, public testing::WithParamInterface<SliceCase> {};

}  // namespace

// No insets are given, so the panel picks the middle third itself. Corners keep scale 1, top and
// bottom stretch in x, left and right in y, and the centre in both.
TEST_P(Scale9Slices, CutTheMiddleThirdAndStretchTheCentreAndEdges) {
  const SliceCase& c = GetParam();
  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame().get());
  ASSERT_NE(panel, nullptr);
  panel->setPreferredSize({60, 40});
  EXPECT_EQ(panel->getContentSize(), Size(60, 40));
  // Insets are relative to the frame, not the texture, so the frame's origin does not appear here.
  EXPECT_EQ(panel->getCapInsets(), Rect(10, 10, 10, 10));

  Sprite* slice = panel->getSlice(c.slice);
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(slice->getParent(), panel);
  EXPECT_EQ(slice->getTexture(), texture_.get());
  EXPECT_EQ(slice->getTextureRect(), c.textureRect);
  // The position is that of the lower left corner only with this anchor; a centred one would shift
  // the expected positions by half a slice.
  EXPECT_EQ(slice->getAnchorPoint(), Point());
  EXPECT_EQ(slice->getPosition(), c.position);
  EXPECT_FLOAT_EQ(slice->getScaleX(), c.scaleX);
  EXPECT_FLOAT_EQ(slice->getScaleY(), c.scaleY);
}

INSTANTIATE_TEST_SUITE_P(Slices, Scale9Slices, testing::ValuesIn(kSliceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Until a size is set, the panel takes the frame's 30 x 30 and the centre stays at scale 1.
TEST_F(Scale9SpriteTest, IsNineSpritesOfItsFrameAtItsOwnSizeUntilResized) {
  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame().get());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getChildrenCount(), Scale9Sprite::kSliceCount);
  EXPECT_EQ(panel->getAnchorPoint(), Point(0.5f, 0.5f));
  EXPECT_EQ(panel->getOriginalSize(), Size(30, 30));
  EXPECT_EQ(panel->getPreferredSize(), Size(30, 30));
  EXPECT_EQ(panel->getContentSize(), Size(30, 30));
  EXPECT_FLOAT_EQ(panel->getSlice(Slice::Centre)->getScaleX(), 1);

  // Sets the preferred size as well. The middle column becomes 90 - 10 - 10 = 70 wide, so the
  // centre scales by 70 / 10 = 7 and the right column starts at 10 + 70 = 80.
  panel->setContentSize({90, 30});
  EXPECT_EQ(panel->getPreferredSize(), Size(90, 30));
  EXPECT_FLOAT_EQ(panel->getSlice(Slice::Centre)->getScaleX(), 7);
  EXPECT_EQ(panel->getSlice(Slice::Right)->getPosition(), Point(80, 10));
}

// With insets (4, 6, 20, 10) the right column keeps 30 - 4 - 20 = 6 and the bottom row 30 - 6 - 10
// = 14. The lower right slice therefore starts at (10 + 24, 20 + 16) = (34, 36).
TEST_F(Scale9SpriteTest, CapInsetsAreClippedToTheFrame) {
  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame().get(), Rect(4, 6, 20, 10));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getSlice(Slice::TopLeft)->getTextureRect(), Rect(10, 20, 4, 6));
  EXPECT_EQ(panel->getSlice(Slice::Centre)->getTextureRect(), Rect(14, 26, 20, 10));
  EXPECT_EQ(panel->getSlice(Slice::BottomRight)->getTextureRect(), Rect(34, 36, 6, 14));

  // In x the range 25 to 35 is cut at 30, leaving a width of 5; in y the range -5 to 45 becomes 0
  // to 30. Nothing remains to the right of the insets, so those slices have width 0 but still
  // exist.
  panel->setCapInsets(Rect(25, -5, 10, 50));
  EXPECT_EQ(panel->getCapInsets(), Rect(25, 0, 5, 30));
  EXPECT_EQ(panel->getSlice(Slice::Right)->getContentSize(), Size(0, 30));
}

// The corners need 10 + 10 = 20 in both directions but get 12 and 8. The middle is held at 0
// instead of going negative, and the corners keep their full size.
TEST_F(Scale9SpriteTest, SmallerThanItsCornersTheCentreAndEdgesShrinkToNothing) {
  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame().get());
  ASSERT_NE(panel, nullptr);
  panel->setPreferredSize({12, 8});
  EXPECT_EQ(panel->getContentSize(), Size(12, 8));
  EXPECT_FLOAT_EQ(panel->getSlice(Slice::Centre)->getScaleX(), 0);
  EXPECT_FLOAT_EQ(panel->getSlice(Slice::Centre)->getScaleY(), 0);
  EXPECT_FLOAT_EQ(panel->getSlice(Slice::TopLeft)->getScaleX(), 1);
  // Follows from the left column's 10 plus a middle of 0, and likewise in y. The corner slices
  // thus reach beyond the 12 x 8 content size.
  EXPECT_EQ(panel->getSlice(Slice::TopRight)->getPosition(), Point(10, 10));
}

// However the frame is stored, the outer corners of the corner slices sample exactly what the
// outer corners of the whole frame do.
class Scale9Orientation : public Scale9SpriteTest, public testing::WithParamInterface<bool> {};

// A plain sprite of the same frame supplies the expected texture coordinates. The four insets all
// differ, so swapping axes or sides in the rotated case would show up.
TEST_P(Scale9Orientation, CornersSampleTheFramesCorners) {
  rp::RefPtr<SpriteFrame> picture = frame(GetParam());
  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(picture.get(), Rect(5, 7, 12, 9));
  ASSERT_NE(panel, nullptr);
  Sprite* whole = Sprite::createWithSpriteFrame(picture.get());
  const rp::SpriteQuad& expected = whole->getQuad();
  struct Corner {
    Slice slice;
    // Pointer to member that picks the same corner from the slice's quad and from the whole
    // sprite's quad.
    rp::SpriteVertex rp::SpriteQuad::*vertex;
  };
  const Corner cornersToCheck[] = {{Slice::TopLeft, &rp::SpriteQuad::topLeft},
                                   {Slice::TopRight, &rp::SpriteQuad::topRight},
                                   {Slice::BottomLeft, &rp::SpriteQuad::bottomLeft},
                                   {Slice::BottomRight, &rp::SpriteQuad::bottomRight}};
  for (const Corner& corner : cornersToCheck) {
    Sprite* slice = panel->getSlice(corner.slice);
    EXPECT_EQ(slice->isTextureRectRotated(), GetParam());
    // Just u and v are compared, since the vertex positions of a slice and of the whole sprite
    // differ by design.
    const rp::SpriteVertex& got = slice->getQuad().*corner.vertex;
    const rp::SpriteVertex& wanted = expected.*corner.vertex;
    EXPECT_FLOAT_EQ(got.u, wanted.u) << static_cast<int>(corner.slice);
    EXPECT_FLOAT_EQ(got.v, wanted.v) << static_cast<int>(corner.slice);
  }
  // The centre of a rotated frame: 12 x 9 at (5, 7) lies at (30 - 7 - 9, 5) in the stored picture.
  EXPECT_EQ(panel->getSlice(Slice::Centre)->getTextureRect(),
            GetParam() ? Rect(10 + 14, 20 + 5, 12, 9) : Rect(10 + 5, 20 + 7, 12, 9));
}

INSTANTIATE_TEST_SUITE_P(Frames, Scale9Orientation, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Rotated" : "Upright"); });

// Colour and opacity are set on the panel and must reach the vertices of its children. The opacity
// 51 arrives as vertex alpha while red stays 255, so the colour is not multiplied by it.
TEST_F(Scale9SpriteTest, OpacityAndColourCascadeToTheSlices) {
  Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame().get());
  ASSERT_NE(panel, nullptr);
  panel->setOpacity(51);
  panel->setColor({255, 0, 10});
  for (const auto& child : panel->getChildren()) {
    // The cast relies on the panel having nothing but its slices as children.
    const auto* slice = static_cast<const Sprite*>(child.get());
    EXPECT_EQ(slice->getQuad().bottomLeft.color, (rp::Color4B{255, 0, 10, 51}));
  }
}

// Covers the other two ways to create a panel. The 9 x 6 image has no insets given, so its middle
// third is (3, 2, 3, 2).
TEST_F(Scale9SpriteTest, ComesFromAFileOrAFrameNameAndIsNullWhenThatIsMissing) {
  ASSERT_TRUE(rp::Image(9, 6).savePNG(dir_.file("panel.png").string()));
  Scale9Sprite* fromFile = Scale9Sprite::create("panel.png");
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->getCapInsets(), Rect(3, 2, 3, 2));
  EXPECT_EQ(fromFile->getSlice(Slice::Centre)->getTextureRect(), Rect(3, 2, 3, 2));

  // The frame has to be in the shared cache before the panel asks for it by name.
  rp::SpriteFrameCache::shared().addSpriteFrame(frame().get(), "panel_frame.png");
  Scale9Sprite* fromName = Scale9Sprite::createWithSpriteFrameName("panel_frame.png", Rect(1, 1, 28, 28));
  ASSERT_NE(fromName, nullptr);
  EXPECT_EQ(fromName->getSpriteFrame(), rp::SpriteFrameCache::shared().spriteFrameByName("panel_frame.png"));
  EXPECT_EQ(fromName->getCapInsets(), Rect(1, 1, 28, 28));

  // Holds log output of the failing calls below; its lines are not checked, as null is the result
  // that matters here.
  rptest::LogCapture quiet;
  EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
  EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing.png"), nullptr);
  EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
}
