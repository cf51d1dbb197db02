/*
 * Lays out short texts in a small test font and compares each glyph's texture rect, centre and
 * page with values worked out by hand. placedGlyphs() reads these back from a label's sprites, so
 * the table and the single tests share one form of expectation. The other tests change a label
 * after its creation and check that it lays out again, reuses its sprites, shares textures with
 * other labels and passes on colour and opacity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "support/LabelResources.h"
#include "support/TestSupport.h"

using rp::LabelBMFont;
using rp::Point;
using rp::Rect;
using rp::Size;
using rp::TextAlignment;

namespace {

// The glyph rects of tests/data/text/label/label.fnt, and the pages they are on.
constexpr Rect kA(1, 1, 10, 14);
constexpr Rect kV(12, 1, 10, 14);
constexpr Rect kW(37, 1, 14, 14);
constexpr Rect kF(52, 1, 8, 14);
constexpr Rect kG(28, 1, 8, 16);
constexpr Rect kI(23, 1, 4, 14);
// Has the same origin as kA but lies on the second page, which is why Placed carries a page.
constexpr Rect kEAcute(1, 1, 9, 17);

// Compared exactly, which works because the expected centres are whole or half numbers that a
// float holds precisely. A case may leave the page out and then means page 0.
struct Placed {
  Rect rect;
  Point centre;
  int page = 0;

  bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& placed) {
  return out << "{rect (" << placed.rect.origin.x << ", " << placed.rect.origin.y << ", " << placed.rect.size.width
             << ", " << placed.rect.size.height << ") at (" << placed.centre.x << ", " << placed.centre.y << ") page "
             << placed.page << "}";
}

class LabelTest : public testing::Test {
 protected:
  void SetUp() override {
    rp::Director::shared()->reset();
    fonts_ = std::make_unique<rptest::LabelResources>();
  }
  void TearDown() override {
    fonts_.reset();
    rp::Director::shared()->reset();
  }

  // Looks the texture up by its file name and loads nothing, so the result is null until a label
  // has brought the page in.
  static rp::Texture2D* page(int index) {
    return rp::TextureCache::shared().textureForKey(index == 0 ? "label_0.png" : "label_1.png");
  }

  // Walks the glyph count and not the children, because sprites left over from a longer text stay
  // behind as hidden children. A texture other than that of page 1 is reported as page 0.
  static std::vector<Placed> placedGlyphs(const LabelBMFont* label) {
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < label->getGlyphCount(); ++i) {
      const rp::Sprite* sprite = label->getGlyphSprite(i);
      EXPECT_TRUE(sprite->isVisible());
      EXPECT_EQ(sprite->getParent(), label);
      placed.push_back({sprite->getTextureRect(), sprite->getPosition(), sprite->getTexture() == page(1) ? 1 : 0});
    }
    return placed;
  }

  std::unique_ptr<rptest::LabelResources> fonts_;
};

// Line height 20: a one-line label's line top is y = 20, so A (yoffset 2, height 14) is centred at
// y = 20 − 2 − 7 = 11. Pens: A advances 11, V 10, i 6, f 5, g 9, W 13, é 10, space 5; kerning
// A→V −2, V→A −3, f→i +1.
struct LayoutCase {
  const char* name;
  std::string text;
  float width;
  TextAlignment alignment;
  std::vector<Placed> glyphs;
  Size contentSize;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// A centre is the pen plus the x offset plus half the glyph's width. In "AV" the pen goes to 11 −
// 2 = 9, so V is centred at 14 and the line ends at 19; in "VA" A is at 10 − 3 + 5 = 12. i has an
// x offset of 1, so after f it is at 5 + 1 + 1 + 2 = 9. The lines of "A\nVi" are 11 and 16 wide: A
// moves by 2.5 when centred and by 5 when right-aligned.
const LayoutCase kLayoutCases[] = {
    {"KerningPullsTheSecondGlyphIn", "AV", -1, TextAlignment::Left, {{kA, {5, 11}}, {kV, {14, 11}}}, {19, 20}},
    {"KerningBelongsToTheOrderedPair", "VA", -1, TextAlignment::Left, {{kV, {5, 11}}, {kA, {12, 11}}}, {18, 20}},
    {"PositiveKerningPushesApart", "fi", -1, TextAlignment::Left, {{kF, {4, 11}}, {kI, {9, 11}}}, {12, 20}},
    {"AGlyphReachingPastItsAdvanceWidensTheLine", "f", -1, TextAlignment::Left, {{kF, {4, 11}}}, {8, 20}},
    {"NegativeXOffsetStartsLeftOfThePen", "W", -1, TextAlignment::Left, {{kW, {6, 11}}}, {13, 20}},
    {"YOffsetDropsADescender", "Ag", -1, TextAlignment::Left, {{kA, {5, 11}}, {kG, {15, 6}}}, {20, 20}},
    {"NewlineLeft", "A\nVi", -1, TextAlignment::Left, {{kA, {5, 31}}, {kV, {5, 11}}, {kI, {13, 11}}}, {16, 40}},
    {"NewlineCentred", "A\nVi", -1, TextAlignment::Center, {{kA, {7.5f, 31}}, {kV, {5, 11}}, {kI, {13, 11}}}, {16, 40}},
    {"NewlineRight", "A\nVi", -1, TextAlignment::Right, {{kA, {10, 31}}, {kV, {5, 11}}, {kI, {13, 11}}}, {16, 40}},
    {"OnlyANewlineMakesTwoEmptyLines", "\n", -1, TextAlignment::Left, {}, {0, 40}},
    // "AV Vi" is exactly 40 wide (the pen ends at 40, i's right edge at 39); the next A would reach 55.
    {"WrapsAtTheLastSpaceThatFits",
     "AV Vi AA",
     40,
     TextAlignment::Left,
     {{kA, {5, 31}}, {kV, {14, 31}}, {kV, {29, 31}}, {kI, {37, 31}}, {kA, {5, 11}}, {kA, {16, 11}}},
     {40, 40}},
    {"WrappedLinesAreCentredInTheWidth",
     "AV Vi AA",
     50,
     TextAlignment::Center,
     {{kA, {10, 31}}, {kV, {19, 31}}, {kV, {34, 31}}, {kI, {42, 31}}, {kA, {19, 11}}, {kA, {30, 11}}},
     {50, 40}},
    {"AWordWiderThanTheWidthBreaksWhereItMust",
     "AAAA",
     25,
     TextAlignment::Left,
     {{kA, {5, 31}}, {kA, {16, 31}}, {kA, {5, 11}}, {kA, {16, 11}}},
     {25, 40}},
    // No kerning across the break: V starts its line at the pen's origin.
    {"AWidthBelowOneGlyphStillPlacesOnePerLine", "AV", 5, TextAlignment::Left, {{kA, {5, 31}}, {kV, {5, 11}}}, {11, 40}},
    {"ExplicitBreaksAndWrappingCombine",
     "A\nAV Vi",
     30,
     TextAlignment::Left,
     {{kA, {5, 51}}, {kA, {5, 31}}, {kV, {14, 31}}, {kV, {5, 11}}, {kI, {13, 11}}},
     {30, 60}},
    {"TrailingSpacesDoNotCountForAlignment", "A  ", 30, TextAlignment::Right, {{kA, {24, 11}}}, {30, 20}},
    {"LeadingSpacesIndent", " A", -1, TextAlignment::Left, {{kA, {10, 11}}}, {16, 20}},
    {"MissingGlyphsAreLeftOutAlsoForKerning", "A?V", -1, TextAlignment::Left, {{kA, {5, 11}}, {kV, {14, 11}}}, {19, 20}},
    {"InvalidUtf8IsLeftOut", "A\xFFV", -1, TextAlignment::Left, {{kA, {5, 11}}, {kV, {14, 11}}}, {19, 20}},
    {"Utf8GlyphFromTheSecondPage", "A\xC3\xA9", -1, TextAlignment::Left, {{kA, {5, 11}}, {kEAcute, {15.5f, 12.5f}, 1}}, {21, 20}},
    {"EmptyTextHasNoLines", "", -1, TextAlignment::Left, {}, {0, 0}},
    {"EmptyTextKeepsTheWidth", "", 30, TextAlignment::Center, {}, {30, 0}},
};

class LabelLayout : public LabelTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(LabelLayout, PlacesEveryGlyphAndSizesTheBox) {
  const LayoutCase& c = GetParam();
  LabelBMFont* label = LabelBMFont::create(c.text, "label.fnt", c.width, c.alignment);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(placedGlyphs(label), c.glyphs);
  EXPECT_EQ(label->getContentSize(), c.contentSize);
  EXPECT_EQ(label->getGlyphSprite(c.glyphs.size()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelLayout, testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// At width 30 the second line breaks, because "AV V" would end at 34. With automatic width that
// line stays whole at 40, and the newline alone makes two lines.
TEST_F(LabelTest, CountsLinesFromBreaksAndWrapping) {
  LabelBMFont* label = LabelBMFont::create("A\nAV Vi", "label.fnt", 30);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getLineCount(), 3u);
  label->setWidth(LabelBMFont::kAutomaticWidth);
  EXPECT_EQ(label->getLineCount(), 2u);
  EXPECT_EQ(label->getContentSize(), Size(40, 40));
  label->setString("");
  EXPECT_EQ(label->getLineCount(), 0u);
}

// A takes 11 of the 31, which leaves 20: centring shifts it by 10 to x = 15, right alignment by
// the full 20 to 25. The setters have to take effect without a new string.
TEST_F(LabelTest, AlignmentAndWidthChangesLayOutAgain) {
  LabelBMFont* label = LabelBMFont::create("A", "label.fnt");
  ASSERT_NE(label, nullptr);
  label->setWidth(31);
  label->setAlignment(TextAlignment::Center);
  EXPECT_EQ(label->getAlignment(), TextAlignment::Center);
  EXPECT_EQ(label->getWidth(), 31);
  EXPECT_EQ(placedGlyphs(label), (std::vector<Placed>{{kA, {15, 11}}}));
  label->setAlignment(TextAlignment::Right);
  EXPECT_EQ(placedGlyphs(label), (std::vector<Placed>{{kA, {25, 11}}}));
  EXPECT_EQ(label->getContentSize(), Size(31, 20));
}

// The count of exactly 2 requires a cache without other textures when the test starts. The two
// labels also have to share one configuration, although they were created separately.
TEST_F(LabelTest, GlyphsAreCutFromOneCachedTexturePerPage) {
  LabelBMFont* first = LabelBMFont::create("A\xC3\xA9", "label.fnt");
  LabelBMFont* second = LabelBMFont::create("V", "label.fnt");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(page(0), nullptr);
  ASSERT_NE(page(1), nullptr);
  EXPECT_NE(page(0), page(1));
  EXPECT_EQ(first->getGlyphSprite(0)->getTexture(), page(0));
  EXPECT_EQ(first->getGlyphSprite(1)->getTexture(), page(1));
  EXPECT_EQ(second->getGlyphSprite(0)->getTexture(), page(0));
  EXPECT_EQ(rp::TextureCache::shared().count(), 2u);
  EXPECT_EQ(first->getConfiguration(), second->getConfiguration());
}

TEST_F(LabelTest, ImageOffsetMovesTheTextureRectsOnly) {
  LabelBMFont* label = LabelBMFont::create("A", "label.fnt", LabelBMFont::kAutomaticWidth, TextAlignment::Left, Point(2, 3));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(placedGlyphs(label), (std::vector<Placed>{{Rect(3, 4, 10, 14), {5, 11}}}));
}

// Going from three glyphs to two hides the third sprite; going to four shows it again and adds one
// child. The first sprite also moves from page 0 to page 1, so a reused sprite must take on a new
// texture as well as a new rect.
TEST_F(LabelTest, NewTextReusesTheGlyphSprites) {
  LabelBMFont* label = LabelBMFont::create("AVi", "label.fnt");
  ASSERT_NE(label, nullptr);
  std::vector<rp::Sprite*> sprites;
  for (std::size_t i = 0; i < label->getGlyphCount(); ++i) sprites.push_back(label->getGlyphSprite(i));

  // The literal is split because A is a hex digit and would otherwise be read as part of the \xA9
  // escape.
  label->setString("\xC3\xA9" "A");
  EXPECT_EQ(label->getString(), "\xC3\xA9" "A");
  ASSERT_EQ(label->getGlyphCount(), 2u);
  EXPECT_EQ(label->getGlyphSprite(0), sprites[0]);
  EXPECT_EQ(label->getGlyphSprite(1), sprites[1]);
  EXPECT_EQ(placedGlyphs(label), (std::vector<Placed>{{kEAcute, {4.5f, 12.5f}, 1}, {kA, {15, 11}}}));
  EXPECT_FALSE(sprites[2]->isVisible()) << "the spare sprite is hidden";
  EXPECT_EQ(label->getChildrenCount(), 3u);

  label->setString("VVVV");
  EXPECT_EQ(label->getGlyphCount(), 4u);
  EXPECT_EQ(label->getGlyphSprite(2), sprites[2]);
  EXPECT_TRUE(sprites[2]->isVisible());
  EXPECT_EQ(label->getChildrenCount(), 4u);
}

TEST_F(LabelTest, ColourAndOpacityReachEveryGlyph) {
  rp::RefPtr<rp::Node> parent = rp::Node::create();
  LabelBMFont* label = LabelBMFont::create("AV\nA", "label.fnt");
  ASSERT_NE(label, nullptr);
  parent->addChild(label);
  label->setColor({224, 216, 216});
  label->setOpacity(0);
  for (std::size_t i = 0; i < label->getGlyphCount(); ++i) {
    EXPECT_EQ(label->getGlyphSprite(i)->getDisplayedColor(), (rp::Color3B{224, 216, 216}));
    EXPECT_EQ(label->getGlyphSprite(i)->getDisplayedOpacity(), 0);
  }
  label->setOpacity(255);
  parent->setCascadeOpacityEnabled(true);
  parent->setOpacity(128);
  // The text changes after the opacity is set, so the new layout has to leave the glyphs with the
  // inherited value: 255 · 128 / 255 = 128.
  label->setString("AVi");
  for (std::size_t i = 0; i < label->getGlyphCount(); ++i) {
    EXPECT_EQ(label->getGlyphSprite(i)->getDisplayedOpacity(), 128) << "glyph " << i << ", also a new one";
  }
}

TEST_F(LabelTest, BoxIsCentredOnThePositionAndScalesThroughTheNode) {
  LabelBMFont* label = LabelBMFont::create("AV", "label.fnt");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
  label->setPosition(100, 100);
  label->setScale(2);
  // 19 × 20 doubled is 38 × 40; half of that taken from (100, 100) gives the corner (81, 80).
  EXPECT_EQ(label->boundingBox(), Rect(81, 80, 38, 40));
}

// Two failures at different depths: the first font file is missing, the second can be read but
// names a page image that doesn't exist. The inner braces end the first capture, so each message
// is looked for in its own log.
TEST_F(LabelTest, UnreadableFontOrPageGivesNull) {
  rptest::TempDir dir;
  const std::string noPage =
      dir.write("nopage.fnt",
                "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\npage id=0 file=\"gone.png\"\n")
          .string();
  {
    rptest::LogCapture log;
    EXPECT_EQ(LabelBMFont::create("A", "missing.fnt"), nullptr);
    EXPECT_TRUE(log.contains("missing.fnt: no such font file")) << log.joined();
  }
  rptest::LogCapture log;
  EXPECT_EQ(LabelBMFont::create("A", noPage), nullptr);
  EXPECT_TRUE(log.contains("gone.png")) << log.joined();
}

}  // namespace
