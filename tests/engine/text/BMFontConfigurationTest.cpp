/*
 * Checks the reader for text BMFont files from three sides: fonts loaded from disk through the
 * cache, text parsed straight from a string, and the UTF-8 decoder. The disk tests redirect the
 * process-wide file settings to the test data and put them back afterwards. The parser tests need
 * no files, since the path they pass only supplies the page directory and the prefix of error
 * messages. Tables hold the refused fonts and the byte sequences, so a new case usually needs just
 * one more row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/text/BMFontConfiguration.h"
#include "support/TestSupport.h"

namespace {

using Font = rp::BMFontConfiguration;

class BMFontFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The file settings belong to the whole process, so they are saved here for TearDown to
    // restore.
    oldRoot_ = rp::FileUtils::shared().getRootDirectory();
    oldResources_ = rp::FileUtils::shared().getResourceDirectory();
    rp::FileUtils::shared().setRootDirectory(rptest::testData().string());
    rp::FileUtils::shared().setResourceDirectory("text");
    // A font cached earlier would otherwise be returned without the file being read.
    Font::purgeCachedData();
  }
  void TearDown() override {
    // The purge gives up the cache's references and the drain those left by create(), so no font
    // lives on into the next test.
    Font::purgeCachedData();
    rp::AutoreleasePool::shared().drain();
    rp::FileUtils::shared().setRootDirectory(oldRoot_);
    rp::FileUtils::shared().setResourceDirectory(oldResources_);
  }

  const std::string samplePath_ = rptest::testData("text/sample.fnt").string();
  std::string oldRoot_;
  std::string oldResources_;
};

TEST_F(BMFontFiles, ReadsTheFontFields) {
  Font* font = Font::create("sample.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getFilePath(), samplePath_);
  EXPECT_EQ(font->getFace(), "Test Sans");
  EXPECT_EQ(font->getFontSize(), 32);
  EXPECT_EQ(font->getLineHeight(), 36);
  EXPECT_EQ(font->getBase(), 29);
  EXPECT_EQ(font->getScaleW(), 256);
  EXPECT_EQ(font->getScaleH(), 128);
  // Page names in the file are relative to the font, so they come back joined to its directory.
  // The second has a subdirectory and a space, which the quoted value has to preserve.
  const std::string directory = rptest::testData("text").string() + "/";
  EXPECT_EQ(font->getPages(), (std::vector<std::string>{directory + "sample_0.png", directory + "pages/sample 1.png"}));
}

TEST_F(BMFontFiles, FindsGlyphsByCodePoint) {
  Font* font = Font::create("sample.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getGlyphCount(), 4u) << "the invalid-character glyph is no code point";
  const Font::Glyph* a = font->getGlyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->id, 65u);
  EXPECT_EQ(a->rect, rp::Rect(10, 20, 18, 22));
  EXPECT_EQ(a->xOffset, -1);
  EXPECT_EQ(a->yOffset, 7);
  EXPECT_EQ(a->xAdvance, 17);
  EXPECT_EQ(a->page, 0);
  // Looked up by code point, not by its UTF-8 bytes. This glyph lies on the second page.
  const Font::Glyph* eAcute = font->getGlyph(0xE9);
  ASSERT_NE(eAcute, nullptr);
  EXPECT_EQ(eAcute->page, 1);
  EXPECT_EQ(eAcute->rect, rp::Rect(50, 10, 12, 24));
  EXPECT_EQ(font->getGlyph(' ')->xAdvance, 8);
  EXPECT_EQ(font->getGlyph('B'), nullptr);
  // This is what an id of -1 becomes as an unsigned 32-bit number; such a glyph must not be
  // reachable as a character.
  EXPECT_EQ(font->getGlyph(0xFFFFFFFFu), nullptr);
}

TEST_F(BMFontFiles, KerningIsPerOrderedPair) {
  Font* font = Font::create("sample.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getKerningCount(), 2u);
  // The two orders carry different amounts, so mixing up first and second would show. A pair that
  // is not listed gives 0.
  EXPECT_EQ(font->getKerningAmount('A', 'V'), -2);
  EXPECT_EQ(font->getKerningAmount('V', 'A'), -3);
  EXPECT_EQ(font->getKerningAmount('A', 'A'), 0);
  // A key that packed the pair into fewer bits would mix these up.
  EXPECT_EQ(font->getKerningAmount(86, 65u << 16), 0);
}

TEST_F(BMFontFiles, IsReadOncePerFullPathUntilPurged) {
  Font* first = Font::create("sample.fnt");
  ASSERT_NE(first, nullptr);
  // Short name and full path share one cache entry.
  EXPECT_EQ(Font::create(samplePath_), first);
  Font::purgeCachedData();
  Font* again = Font::create("sample.fnt");
  EXPECT_NE(again, nullptr);
  // The pool still holds the reference from create(), so the pointer stays usable after the purge,
  // but only until the pool is drained.
  EXPECT_EQ(first->getLineHeight(), 36) << "the caller's autoreleased reference keeps the purged font";
}

TEST_F(BMFontFiles, MissingOrBrokenFileGivesNullAndOneLogLine) {
  rptest::TempDir dir;
  // The bad number sits on the second line, and lines are counted from 1, hence ":2" in the
  // expected message.
  const std::string broken = dir.write("broken.fnt", "info face=x\ncommon lineHeight=oops base=1 scaleW=1 scaleH=1 pages=1\n").string();
  const std::string missing = dir.file("missing.fnt").string();
  for (const auto& [path, line] : {std::pair{missing, missing + ": no such font file"},
                                   std::pair{broken, broken + ":2: bad number lineHeight=oops"}}) {
    // One capture per file, so that a message logged twice would make the lists differ.
    rptest::LogCapture log;
    EXPECT_EQ(Font::create(path), nullptr);
    EXPECT_EQ(log.lines(), std::vector<std::string>{line});
  }
}

TEST(BMFontText, AcceptsCrLfLinesAByteOrderMarkAndExtraBlanks) {
  // Puts the awkward input together: a byte order mark before the first tag, CRLF ends, an empty
  // line, and blanks before and between words. The escape \xBF ends at the i of info only because
  // i is no hex digit.
  const std::string text =
      "\xEF\xBB\xBFinfo face=\"A B\"\r\n\r\n  common   lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\r\n"
      "page id=0 file=\"a.png\"\r\nchar id=97 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\r\n";
  std::string error;
  rp::RefPtr<Font> font = Font::parse(text, "fonts/a.fnt", &error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->getFace(), "A B");
  EXPECT_EQ(font->getLineHeight(), 10);
  // The directory comes from the path passed to parse(), which need not exist.
  EXPECT_EQ(font->getPages(), std::vector<std::string>{"fonts/a.png"});
  ASSERT_NE(font->getGlyph('a'), nullptr);
  EXPECT_EQ(font->getGlyph('a')->page, 0) << "page defaults to 0";
  EXPECT_EQ(font->getGlyph('a')->xAdvance, 5);
}

// A font text and the exact message it must be refused with.
struct BadFont {
  const char* label;
  // A std::string and not a C string, since the binary case contains zero bytes.
  std::string text;
  std::string error;
};

// Without these, GoogleTest prints the raw bytes of each case, padding included.
void PrintTo(const BadFont& font, std::ostream* out) { *out << font.label; }

const std::string kCommon = "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\n";
// Has no line end, so that cases can add further words to the same line.
const std::string kChar = "char id=65 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5";

// Has to stay below kCommon and kChar, because objects at namespace scope are initialised in order
// of definition and these rows copy from both. Messages name the line at fault; a page that never
// got its line is reported at the common line that promised it, and a font without a common line
// gets no number at all. Among the limits, id 1114112 is 0x110000, one past the last code point,
// and 99999999999 does not fit in 32 bits. In x=1O the last character is a letter.
const BadFont kBadFonts[] = {
    {"no_common", "info face=\"x\"\n", "font.fnt: no common line"},
    {"char_before_common", "info face=\"x\"\n" + kChar + "\n", "font.fnt:2: char line before the common line"},
    {"second_common", kCommon + kCommon, "font.fnt:3: second common line (the first is line 1)"},
    {"page_out_of_range", kCommon + "page id=1 file=\"b.png\"\n", "font.fnt:3: id=1 out of range"},
    {"page_without_line", "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=2\npage id=1 file=\"b.png\"\n",
     "font.fnt:1: page 0 has no page line"},
    {"page_without_file", "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\npage id=0\n", "font.fnt:2: missing file"},
    {"no_pages", "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=0\n", "font.fnt:1: pages=0 out of range"},
    {"too_many_pages", "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=100000\n", "font.fnt:1: pages=100000 out of range"},
    {"negative_line_height", "common lineHeight=-1 base=8 scaleW=64 scaleH=64 pages=1\n", "font.fnt:1: lineHeight=-1 out of range"},
    {"common_without_base", "common lineHeight=10 scaleW=64 scaleH=64 pages=1\n", "font.fnt:1: missing base"},
    {"negative_width", kCommon + "char id=65 x=1 y=2 width=-4 height=4 xoffset=0 yoffset=0 xadvance=5\n",
     "font.fnt:3: width=-4 out of range"},
    {"bad_number", kCommon + "char id=65 x=1O y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n",
     "font.fnt:3: bad number x=1O"},
    {"number_overflow", kCommon + "char id=65 x=99999999999 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n",
     "font.fnt:3: x=99999999999 out of range"},
    {"missing_advance", kCommon + "char id=65 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0\n", "font.fnt:3: missing xadvance"},
    {"glyph_page_out_of_range", kCommon + kChar + " page=3\n", "font.fnt:3: page=3 out of range"},
    {"code_point_too_large", kCommon + "char id=1114112 x=1 y=2 width=3 height=4 xoffset=0 yoffset=0 xadvance=5\n",
     "font.fnt:3: id=1114112 out of range"},
    {"negative_kerning_char", kCommon + "kerning first=-2 second=65 amount=1\n", "font.fnt:3: first=-2 out of range"},
    {"kerning_without_amount", kCommon + "kerning first=65 second=66\n", "font.fnt:3: missing amount"},
    {"unterminated_quote", "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\n",
     "font.fnt:2: unterminated quote in file"},
    {"word_without_value", kCommon + kChar + " chnl\n", "font.fnt:3: expected key=value at 'chnl'"},
    {"binary", std::string("BMF\x03\x01\x00\x00\x00", 8), "font.fnt: binary BMFont files are not supported"},
};

class BMFontRefuses : public testing::TestWithParam<BadFont> {};

// Compares the whole message, so file name, line number and wording are all fixed by the table.
TEST_P(BMFontRefuses, BadLinesNamingFileAndLine) {
  std::string error;
  EXPECT_FALSE(Font::parse(GetParam().text, "font.fnt", &error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Cases, BMFontRefuses, testing::ValuesIn(kBadFonts),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(BMFontText, IgnoresUnknownTagsEvenWhenTheyAreNotKeyValue) {
  std::string error;
  // A line with an unknown tag is skipped unread, so free text after # does no harm. On a known
  // tag an unknown key such as letter is ignored too, but it must still have a value: the bare
  // word chnl in the table above is refused.
  EXPECT_TRUE(Font::parse("# made by hand\n" + kCommon + "chars count=1\n" + kChar + " letter=\"A\"\n", "f.fnt", &error))
      << error;
}

// Input bytes and the code points expected from them. Bad input does not make decoding fail; it
// yields replacement characters among the good ones.
struct Utf8Case {
  const char* label;
  std::string text;
  std::vector<std::uint32_t> codePoints;
};

void PrintTo(const Utf8Case& utf8, std::ostream* out) { *out << utf8.label; }

// U+FFFD, the Unicode replacement character.
constexpr std::uint32_t kBad = 0xFFFD;

// E2 82 AC decodes as 2 << 12 | 2 << 6 | 0x2C = 0x20AC. Bad bytes are grouped: F0 9F 98 is a
// proper start of a longer sequence, so it gives one replacement and the x after it is kept. A0
// may not follow ED, so ED stands alone and the two bytes after it are bad by themselves, three in
// all. A letter written right after a \x escape must not be a hex digit, or it would become part
// of the escape.
const Utf8Case kUtf8Cases[] = {
    {"empty", "", {}},
    {"ascii", "Ab1", {'A', 'b', '1'}},
    {"two_bytes", "a\xC3\xA9z", {'a', 0xE9, 'z'}},
    {"three_bytes", "\xE2\x82\xAC", {0x20AC}},
    {"four_bytes", "\xF0\x9F\x98\x80", {0x1F600}},
    {"largest", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
    {"stray_continuation", "\x80z", {kBad, 'z'}},
    {"invalid_lead", "\xFF\xC0\xAF", {kBad, kBad, kBad}},
    {"overlong_three", "\xE0\x80\x80", {kBad, kBad, kBad}},
    {"surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
    {"past_last_code_point", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
    {"cut_at_end", "a\xE2\x82", {'a', kBad}},
    {"cut_before_ascii", "\xF0\x9F\x98x", {kBad, 'x'}},
    {"cut_before_lead", "\xC3\xC3\xA9", {kBad, 0xE9}},
};

class BMFontUtf8 : public testing::TestWithParam<Utf8Case> {};

// The number of replacements matters as much as the good characters: one for each cut sequence,
// and one for each byte that can neither start nor continue one.
TEST_P(BMFontUtf8, DecodesWithOneReplacementPerMaximalSubpart) {
  EXPECT_EQ(Font::decodeUtf8(GetParam().text), GetParam().codePoints);
}

INSTANTIATE_TEST_SUITE_P(Cases, BMFontUtf8, testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
