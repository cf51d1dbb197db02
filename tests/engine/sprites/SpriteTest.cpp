/*
 * Exercises sprites without drawing them: what texture, rect, size and blending they report, and
 * which four corner vertices they hand to a renderer. Pictures arrive as a PNG written to a
 * temporary directory and loaded by name, as a texture made in memory, or as a sprite frame given
 * directly or looked up by name. A table of hand-computed corners drives one parameterised test
 * for the geometry. The other tests build a sprite, change it step by step and read it back after
 * a change, because size, texture coordinates, blending and vertex colours all depend on state
 * that may alter later.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneFixture.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "support/ResourceRoot.h"
#include "support/TestSupport.h"

using rp::BlendFunc;
using rp::Point;
using rp::Rect;
using rp::Size;
using rp::Sprite;
using rp::SpriteFrame;
using rp::SpriteQuad;
using rp::SpriteVertex;
using rp::Texture2D;

namespace {

// Loading by bare file name works here because root_ is set to the temporary directory before a
// test body runs.
class SpriteTest : public scenetest::SceneFixture {
 protected:
  // 64 x 32 pixels of straight alpha, made in memory.
  static rp::RefPtr<Texture2D> texture(float contentScale = 1) {
    // The empty path means no file stands behind the pixels. contentScale is pixels per point, so
    // with 2 the same 64 x 32 pixels measure 32 x 16 points.
    return rp::makeRef<Texture2D>(rp::Image(64, 32), "", contentScale);
  }

  // Must stay above root_: members are built in declaration order and root_ takes its path from
  // this one. Destruction runs the other way, so the directory also outlasts root_.
  rptest::TempDir dir_;
  rptest::ResourceRoot root_{dir_.path()};
};

// Sets the corner order that the expected arrays in QuadCase and the names in the failure messages
// follow; change one and the others must change too. The result points into the caller's quad and
// must not be used after that quad is gone.
std::array<const SpriteVertex*, 4> corners(const SpriteQuad& quad) {
  return {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight};
}

}  // namespace

TEST_F(SpriteTest, FromAFileShowsTheWholeImageThroughTheTextureCache) {
  // Unequal sides, so that swapped width and height would fail the checks below.
  ASSERT_TRUE(rp::Image(12, 6).savePNG(dir_.file("block.png").string()));
  Sprite* sprite = Sprite::create("block.png");
  ASSERT_NE(sprite, nullptr);
  // Looking the texture up by the same short name shows that the sprite uses the cached object and
  // not a copy of its own.
  EXPECT_EQ(sprite->getTexture(), rp::TextureCache::shared().textureForKey("block.png"));
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 12, 6));
  EXPECT_EQ(sprite->getContentSize(), Size(12, 6));
  EXPECT_EQ(sprite->getAnchorPoint(), Point(0.5f, 0.5f));
  EXPECT_FALSE(sprite->isTextureRectRotated());
  EXPECT_TRUE(sprite->getTexture()->hasPremultipliedAlpha()) << "the cache premultiplies what it loads";
  // The colours already carry their alpha, so the sprite has to pick the blending that does not
  // multiply by it again.
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::kAlphaPremultiplied);

  // A rect narrows what is shown without loading a second texture. The size follows the rect, 4 x
  // 3, and not the 12 x 6 image.
  Sprite* part = Sprite::create("block.png", Rect(2, 1, 4, 3));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->getTexture(), sprite->getTexture());
  EXPECT_EQ(part->getContentSize(), Size(4, 3));
}

// Four ways of asking for a picture that is not there: by file, by file with a rect, by frame name
// and by null frame. Callers get null in place of an empty sprite and have to check for it.
TEST_F(SpriteTest, MissingPicturesGiveNull) {
  rptest::LogCapture log;
  EXPECT_EQ(Sprite::create("missing.png"), nullptr);
  // The log line begins with the full path of the temporary directory, so only its end is looked
  // for.
  EXPECT_TRUE(log.contains("missing.png: no such file")) << log.joined();
  EXPECT_EQ(Sprite::create("missing.png", Rect(0, 0, 1, 1)), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nowhere.png"), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, WithoutATextureItHasNoSizeAndStraightBlending) {
  Sprite* sprite = Sprite::create();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTexture(), nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size());
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::kAlphaNonPremultiplied);
  // The four corners collapse onto the origin, so a sprite without a texture covers no area.
  for (const SpriteVertex* vertex : corners(sprite->getQuad())) {
    EXPECT_EQ(vertex->position, Point());
    EXPECT_EQ(vertex->u, 0);
    EXPECT_EQ(vertex->v, 0);
  }
}

TEST_F(SpriteTest, FromAFrameNameShowsTheCachedFrame) {
  auto sheet = texture();
  // The frame is registered under a name before the sprite asks for it. No file called hero.png
  // exists, so the sprite can only have found the cached frame.
  rp::SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(sheet.get(), Rect(8, 4, 16, 8)), "hero.png");
  Sprite* sprite = Sprite::createWithSpriteFrameName("hero.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTexture(), sheet.get());
  EXPECT_EQ(sprite->getTextureRect(), Rect(8, 4, 16, 8));
  EXPECT_TRUE(sprite->isFrameDisplayed(rp::SpriteFrameCache::shared().spriteFrameByName("hero.png")));
}

namespace {

// One row of the geometry table: the frame to build, the flips to apply and the corners to expect.
// rect and originalSize are in points, while uvs are fractions of the whole texture and so do not
// depend on the content scale.
struct QuadCase {
  const char* name;
  float contentScale;
  Rect rect;
  // Moves the trimmed picture away from the centre of its original size, y growing upwards. For 16
  // x 8 in 20 x 12 the margins are (20 - 16) / 2 = 2 and (12 - 8) / 2 = 2, so (1, -1) puts the
  // lower left corner at (3, 1). A flip mirrors the offset too: flipped in x it is 2 - 1 = 1,
  // flipped in y it is 2 + 1 = 3.
  Point offset;
  Size originalSize;
  // Turning affects only where the texture is read: the expected positions equal those of "Plain".
  // As the picture lies on its side, a horizontal flip then exchanges the v values and a vertical
  // flip the u values.
  bool rotated;
  bool flipX;
  bool flipY;
  // Bottom left, bottom right, top left, top right.
  std::array<Point, 4> positions;
  // Here a Point is a plain pair, with u in x and v in y.
  std::array<Point, 4> uvs;
};

// Worked out by hand on the 64 x 32 texture. The rect (8, 4, 16, 8) spans u 0.125 .. 0.375 and
// v 0.125 .. 0.375, v growing downwards. Turned a quarter it covers 8 pixels across and 16 down:
// u 0.125 .. 0.25, v 0.125 .. 0.625, and the picture's left edge lies along the texture's top.
// Trimmed to 16 x 8 out of 20 x 12 with the offset (1, -1), the rect sits 2 in from each side and
// then 1 right and 1 down.
const QuadCase kQuadCases[] = {
    {"Plain", 1, {8, 4, 16, 8}, {}, {16, 8}, false, false, false,
     {{{0, 0}, {16, 0}, {0, 8}, {16, 8}}},
     {{{0.125f, 0.375f}, {0.375f, 0.375f}, {0.125f, 0.125f}, {0.375f, 0.125f}}}},
    {"FlippedX", 1, {8, 4, 16, 8}, {}, {16, 8}, false, true, false,
     {{{0, 0}, {16, 0}, {0, 8}, {16, 8}}},
     {{{0.375f, 0.375f}, {0.125f, 0.375f}, {0.375f, 0.125f}, {0.125f, 0.125f}}}},
    {"FlippedY", 1, {8, 4, 16, 8}, {}, {16, 8}, false, false, true,
     {{{0, 0}, {16, 0}, {0, 8}, {16, 8}}},
     {{{0.125f, 0.125f}, {0.375f, 0.125f}, {0.125f, 0.375f}, {0.375f, 0.375f}}}},
    {"FlippedBothWays", 1, {8, 4, 16, 8}, {}, {16, 8}, false, true, true,
     {{{0, 0}, {16, 0}, {0, 8}, {16, 8}}},
     {{{0.375f, 0.125f}, {0.125f, 0.125f}, {0.375f, 0.375f}, {0.125f, 0.375f}}}},
    {"Rotated", 1, {8, 4, 16, 8}, {}, {16, 8}, true, false, false,
     {{{0, 0}, {16, 0}, {0, 8}, {16, 8}}},
     {{{0.125f, 0.125f}, {0.125f, 0.625f}, {0.25f, 0.125f}, {0.25f, 0.625f}}}},
    {"RotatedFlippedX", 1, {8, 4, 16, 8}, {}, {16, 8}, true, true, false,
     {{{0, 0}, {16, 0}, {0, 8}, {16, 8}}},
     {{{0.125f, 0.625f}, {0.125f, 0.125f}, {0.25f, 0.625f}, {0.25f, 0.125f}}}},
    {"RotatedFlippedY", 1, {8, 4, 16, 8}, {}, {16, 8}, true, false, true,
     {{{0, 0}, {16, 0}, {0, 8}, {16, 8}}},
     {{{0.25f, 0.125f}, {0.25f, 0.625f}, {0.125f, 0.125f}, {0.125f, 0.625f}}}},
    {"Trimmed", 1, {8, 4, 16, 8}, {1, -1}, {20, 12}, false, false, false,
     {{{3, 1}, {19, 1}, {3, 9}, {19, 9}}},
     {{{0.125f, 0.375f}, {0.375f, 0.375f}, {0.125f, 0.125f}, {0.375f, 0.125f}}}},
    {"TrimmedFlippedX", 1, {8, 4, 16, 8}, {1, -1}, {20, 12}, false, true, false,
     {{{1, 1}, {17, 1}, {1, 9}, {17, 9}}},
     {{{0.375f, 0.375f}, {0.125f, 0.375f}, {0.375f, 0.125f}, {0.125f, 0.125f}}}},
    {"TrimmedFlippedY", 1, {8, 4, 16, 8}, {1, -1}, {20, 12}, false, false, true,
     {{{3, 3}, {19, 3}, {3, 11}, {19, 11}}},
     {{{0.125f, 0.125f}, {0.375f, 0.125f}, {0.125f, 0.375f}, {0.375f, 0.375f}}}},
    // Two pixels per point: the same pixels as "Plain" from a rect in points half the size.
    {"TwoPixelsPerPoint", 2, {4, 2, 8, 4}, {}, {8, 4}, false, false, false,
     {{{0, 0}, {8, 0}, {0, 4}, {8, 4}}},
     {{{0.125f, 0.375f}, {0.375f, 0.375f}, {0.125f, 0.125f}, {0.375f, 0.125f}}}},
};

// WithParamInterface adds just the parameter. TestWithParam would bring a second testing::Test
// base beside the one the fixture already has.
class SpriteQuadMath : public SpriteTest, public testing::WithParamInterface<QuadCase> {};

}  // namespace

// Builds the sprite from a frame, flips it, and only then reads the quad, so the flips must reach
// corners that belong to an already finished sprite.
TEST_P(SpriteQuadMath, PlacesAndMapsTheCorners) {
  const QuadCase& c = GetParam();
  auto sheet = texture(c.contentScale);
  Sprite* sprite =
      Sprite::createWithSpriteFrame(SpriteFrame::create(sheet.get(), c.rect, c.rotated, c.offset, c.originalSize));
  ASSERT_NE(sprite, nullptr);
  sprite->setFlipX(c.flipX);
  sprite->setFlipY(c.flipY);
  // The size is the untrimmed one: 20 x 12 in the trimmed cases, although only 16 x 8 of it is
  // drawn. Layout therefore does not shift when transparent borders are cut away.
  EXPECT_EQ(sprite->getContentSize(), c.originalSize);

  const auto vertices = corners(sprite->getQuad());
  // Same order as corners(), so that a failure names the corner it belongs to.
  const char* names[] = {"bottom left", "bottom right", "top left", "top right"};
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    EXPECT_FLOAT_EQ(vertices[i]->position.x, c.positions[i].x) << names[i];
    EXPECT_FLOAT_EQ(vertices[i]->position.y, c.positions[i].y) << names[i];
    EXPECT_FLOAT_EQ(vertices[i]->u, c.uvs[i].x) << names[i];
    EXPECT_FLOAT_EQ(vertices[i]->v, c.uvs[i].y) << names[i];
  }
}

// The case name becomes part of the test name, so a new row needs a unique name made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteQuadMath, testing::ValuesIn(kQuadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, TheQuadFollowsEveryChange) {
  auto sheet = texture();
  Sprite* sprite = Sprite::createWithTexture(sheet.get(), Rect(8, 4, 16, 8));
  ASSERT_NE(sprite, nullptr);
  // The rect starts at x = 8 on a texture 64 wide: 8 / 64 = 0.125.
  EXPECT_FLOAT_EQ(sprite->getQuad().bottomLeft.u, 0.125f);

  sprite->setFlipX(true);
  // Flipped, the left corner shows the rect's right edge: (8 + 16) / 64 = 0.375. Flipping back has
  // to restore the first value exactly, without piling up changes.
  EXPECT_FLOAT_EQ(sprite->getQuad().bottomLeft.u, 0.375f);
  sprite->setFlipX(false);
  EXPECT_FLOAT_EQ(sprite->getQuad().bottomLeft.u, 0.125f);

  // The new rect resizes the sprite as well as its mapping. Its right edge gives u = 32 / 64 and
  // its lower edge v = 16 / 32, both 0.5.
  sprite->setTextureRect(Rect(0, 0, 32, 16));
  EXPECT_EQ(sprite->getQuad().topRight.position, Point(32, 16));
  EXPECT_FLOAT_EQ(sprite->getQuad().topRight.u, 0.5f);
  EXPECT_FLOAT_EQ(sprite->getQuad().bottomLeft.v, 0.5f);

  // setTexture keeps the rect of 32 x 16, so on a texture 16 wide the right edge maps to 32 / 16 =
  // 2. Coordinates above 1 are not clamped.
  auto other = rp::makeRef<Texture2D>(rp::Image(16, 16), "");
  sprite->setTexture(other.get());
  EXPECT_FLOAT_EQ(sprite->getQuad().topRight.u, 2.0f) << "the same rect on a smaller texture";
}

TEST_F(SpriteTest, ARectSetByHandHasNoTrimOffset) {
  auto sheet = texture();
  Sprite* sprite =
      Sprite::createWithSpriteFrame(SpriteFrame::create(sheet.get(), Rect(8, 4, 16, 8), false, {1, -1}, {20, 12}));
  ASSERT_NE(sprite, nullptr);
  // Margins of 2 on each side plus the frame's offset (1, -1).
  EXPECT_EQ(sprite->getOffsetPosition(), Point(3, 1));

  // Naming the same rect and untrimmed size again drops the frame's offset; only the centring
  // remains.
  sprite->setTextureRect(Rect(8, 4, 16, 8), false, Size(20, 12));
  EXPECT_EQ(sprite->getOffsetPosition(), Point(2, 2)) << "centred in the untrimmed size";
  // Without an untrimmed size the rect's own size is taken, so no margin is left and the sprite
  // shrinks from 20 x 12 to 16 x 8.
  sprite->setTextureRect(Rect(8, 4, 16, 8));
  EXPECT_EQ(sprite->getOffsetPosition(), Point());
  EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
}

TEST_F(SpriteTest, DisplayFrameSwitchesTextureRectAndTrim) {
  auto first = texture();
  // The two textures differ in how they store alpha, so changing frames has to change the blending
  // as well.
  auto second = rp::makeRef<Texture2D>(rp::Image(32, 32), "");
  second->premultiplyAlpha();
  rp::RefPtr<SpriteFrame> a = SpriteFrame::create(first.get(), Rect(0, 0, 8, 8));
  // Turned, trimmed and off centre, so that any property not carried over by setDisplayFrame shows
  // up below.
  rp::RefPtr<SpriteFrame> b = SpriteFrame::create(second.get(), Rect(4, 4, 10, 6), true, {1, 1}, {12, 8});
  Sprite* sprite = Sprite::createWithSpriteFrame(a.get());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::kAlphaNonPremultiplied);
  EXPECT_TRUE(sprite->isFrameDisplayed(a.get()));
  EXPECT_FALSE(sprite->isFrameDisplayed(b.get()));

  sprite->setDisplayFrame(b.get());
  EXPECT_EQ(sprite->getTexture(), second.get());
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::kAlphaPremultiplied) << "blending follows the texture";
  EXPECT_EQ(sprite->getTextureRect(), Rect(4, 4, 10, 6));
  EXPECT_TRUE(sprite->isTextureRectRotated());
  EXPECT_EQ(sprite->getContentSize(), Size(12, 8));
  EXPECT_TRUE(sprite->isFrameDisplayed(b.get()));
  EXPECT_FALSE(sprite->isFrameDisplayed(a.get()));
  EXPECT_FALSE(sprite->isFrameDisplayed(nullptr));

  // Reads the sprite's state back as a frame. Offset and original size have to survive the round
  // trip, or showing that frame again would move the picture.
  SpriteFrame* now = sprite->displayFrame();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->getTexture(), second.get());
  EXPECT_EQ(now->getOffset(), Point(1, 1));
  EXPECT_EQ(now->getOriginalSize(), Size(12, 8));
  EXPECT_TRUE(sprite->isFrameDisplayed(now));

  sprite->setDisplayFrame(nullptr);
  EXPECT_TRUE(sprite->isFrameDisplayed(b.get())) << "a null frame changes nothing";

  // A blending set by hand lasts only as long as the texture does. Going from second back to first
  // changes the texture, so the value is replaced by the one that suits first.
  sprite->setBlendFunc({rp::BlendFactor::DstColor, rp::BlendFactor::Zero});
  sprite->setDisplayFrame(a.get());
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::kAlphaNonPremultiplied) << "a frame of another texture resets it";
  // This time both frames lie on first and only the rect differs, so the hand-set value has to
  // stay.
  sprite->setBlendFunc({rp::BlendFactor::DstColor, rp::BlendFactor::Zero});
  sprite->setDisplayFrame(SpriteFrame::create(first.get(), Rect(8, 0, 8, 8)));
  // The outer parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside the braces.
  EXPECT_EQ(sprite->getBlendFunc(), (BlendFunc{rp::BlendFactor::DstColor, rp::BlendFactor::Zero}))
      << "a frame of the same texture keeps a blending set by hand";
}

TEST_F(SpriteTest, VertexColoursAreTheDisplayedOnesPremultipliedWhenTheTextureIs) {
  auto straight = texture();
  auto premultiplied = texture();
  premultiplied->premultiplyAlpha();
  rp::RefPtr<rp::Node> parent = rp::Node::create();
  Sprite* plain = Sprite::createWithTexture(straight.get());
  Sprite* multiplied = Sprite::createWithTexture(premultiplied.get());
  parent->addChild(plain);
  parent->addChild(multiplied);
  // Both sprites get the same colour and opacity, so a difference between their vertices can only
  // come from the texture.
  for (Sprite* sprite : {plain, multiplied}) {
    sprite->setColor({255, 100, 0});
    sprite->setOpacity(128);
  }
  // With straight alpha the opacity goes into the alpha channel and leaves the colour alone.
  for (const SpriteVertex* vertex : corners(plain->getQuad())) {
    EXPECT_EQ(vertex->color, (rp::Color4B{255, 100, 0, 128}));
  }
  // Premultiplied, the colour is scaled by 128 / 255: 255 becomes 128, 100 becomes 50 (50.2
  // rounded) and 0 stays 0.
  for (const SpriteVertex* vertex : corners(multiplied->getQuad())) {
    EXPECT_EQ(vertex->color, (rp::Color4B{128, 50, 0, 128}));
  }

  // Colours are read at getQuad time, so a cascading ancestor's change shows without touching the
  // sprite.
  parent->setCascadeOpacityEnabled(true);
  // Colour and opacity cascade by separate switches; both are needed because both are changed
  // below.
  parent->setCascadeColorEnabled(true);
  // Displayed values are products over 255. Alpha is 128 * 0 = 0, and blue (0, 0, 255) times the
  // sprite's (255, 100, 0) leaves nothing in any channel.
  parent->setOpacity(0);
  parent->setColor({0, 0, 255});
  EXPECT_EQ(plain->getQuad().topRight.color, (rp::Color4B{0, 0, 0, 0}));
  // 255 is the neutral factor, so the sprite's own values come back. They were kept apart from the
  // displayed ones and not overwritten by the cascade.
  parent->setOpacity(255);
  parent->setColor({255, 255, 255});
  EXPECT_EQ(plain->getQuad().topRight.color, (rp::Color4B{255, 100, 0, 128}));
}
