/*
 * Checks how sprite sheets in plist form become named frames in a cache, for the formats 0 to 3.
 * Sheets are read either from files, where the cache also has to find and load the texture, or
 * from a parsed dictionary with a texture handed in. The file tests use the shared cache and a
 * resource root, while the dictionary tests create a cache of their own. Failures follow one
 * pattern: a bad sheet adds nothing, a bad frame is skipped alone, and both leave a single log
 * line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/io/Plist.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "support/ResourceRoot.h"
#include "support/TestSupport.h"

namespace {

struct ExpectedFrame {
  const char* name;
  // The rectangle with its size as shown on screen, even when the frame is stored rotated.
  rp::Rect rect;
  bool rotated;
  // The area really covered in the texture. It differs from rect when the frame is rotated, which
  // swaps width and height but keeps the origin.
  rp::Rect textureRect;
  // May hold fractions: jump.png has 0.5 in x.
  rp::Point offset;
  // Size before trimming, so it can exceed the rectangle: 24 x 36 against 20 x 30 for idle.png.
  rp::Size originalSize;
};

// The frames of tests/data/sprites/sheet_format*.plist, worked out by hand from make_fixtures.py.
const ExpectedFrame kIdle{"idle.png", {2, 2, 20, 30}, false, {2, 2, 20, 30}, {1, -2}, {24, 36}};
const ExpectedFrame kRun{"run.png", {30, 2, 16, 16}, false, {30, 2, 16, 16}, {0, 0}, {16, 16}};
// Stored turned a quarter: 20 x 12 as shown, 12 x 20 in the texture.
const ExpectedFrame kJump{"jump.png", {2, 40, 20, 12}, true, {2, 40, 12, 20}, {0.5f, 0}, {21, 12}};

// The null check ends this helper, not the calling test, so the caller goes on to its next frame.
// The name is added to each check because several frames are compared in one test.
void expectFrame(const rp::SpriteFrame* frame, const ExpectedFrame& expected, const rp::Texture2D* texture) {
  ASSERT_NE(frame, nullptr) << expected.name;
  EXPECT_EQ(frame->getTexture(), texture) << expected.name;
  EXPECT_EQ(frame->getRect(), expected.rect) << expected.name;
  // Points and pixels are equal here because the sheet's texture has scale 1. A scale of 2 is
  // covered by PixelsOfAHighResolutionTextureBecomePoints.
  EXPECT_EQ(frame->getRectInPixels(), expected.rect) << expected.name;
  EXPECT_EQ(frame->isRotated(), expected.rotated) << expected.name;
  EXPECT_EQ(frame->getTextureRectInPixels(), expected.textureRect) << expected.name;
  EXPECT_EQ(frame->getOffset(), expected.offset) << expected.name;
  EXPECT_EQ(frame->getOriginalSize(), expected.originalSize) << expected.name;
}

class SpriteSheetFixture : public testing::Test {
 protected:
  rptest::ResourceRoot root_{rptest::testData("sprites")};
  // The count checks hold only if this shared cache is empty when a test begins.
  rp::SpriteFrameCache& cache_ = rp::SpriteFrameCache::shared();
};

class SpriteSheetFormats : public SpriteSheetFixture, public testing::WithParamInterface<int> {};

// The same sheet is stored in four formats, and whatever a format can express must come out
// identical.
TEST_P(SpriteSheetFormats, GiveTheSameFrames) {
  const int format = GetParam();
  rptest::LogCapture log;
  ASSERT_TRUE(cache_.addSpriteFramesWithFile("sheet_format" + std::to_string(format) + ".plist"));
  EXPECT_TRUE(log.lines().empty()) << log.joined();

  // Looked up by key after the sheet has loaded it, so the frames must share this one cached
  // texture.
  const rp::Texture2D* texture = rp::TextureCache::shared().textureForKey("sheet.png");
  ASSERT_NE(texture, nullptr);
  expectFrame(cache_.spriteFrameByName("idle.png"), kIdle, texture);
  expectFrame(cache_.spriteFrameByName("run.png"), kRun, texture);
  if (format >= 2) {
    expectFrame(cache_.spriteFrameByName("jump.png"), kJump, texture);
  } else {
    EXPECT_EQ(cache_.spriteFrameByName("jump.png"), nullptr) << "formats 0 and 1 cannot rotate";
  }
  // Format 3 can give a frame further names. The pointers are compared, so the alias has to lead
  // to the same frame object and not to an equal copy.
  if (format == 3) {
    EXPECT_EQ(cache_.spriteFrameByName("idle_alias.png"), cache_.spriteFrameByName("idle.png"));
  }
  // Formats 0 and 1 hold idle and run, format 2 adds jump, and format 3 adds the alias, which
  // counts as an entry of its own: 2, 2, 3, 4.
  EXPECT_EQ(cache_.count(), std::size_t(format == 3 ? 4 : format == 2 ? 3 : 2));
}

INSTANTIATE_TEST_SUITE_P(Versions, SpriteSheetFormats, testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "format" + std::to_string(info.param); });

TEST_F(SpriteSheetFixture, MissingFrameIsNullWithoutLogging) {
  ASSERT_TRUE(cache_.addSpriteFramesWithFile("sheet_format2.plist"));
  // Begins after loading, so that it covers the lookups alone.
  rptest::LogCapture log;
  EXPECT_EQ(cache_.spriteFrameByName("nothing.png"), nullptr);
  EXPECT_EQ(cache_.spriteFrameByName(""), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SpriteSheetFixture, RemovalsEmptyTheCacheAndLetASheetBeReadAgain) {
  ASSERT_TRUE(cache_.addSpriteFramesWithFile("sheet_format2.plist"));
  // A second owner beside the cache, needed to show below that clearing the cache does not end the
  // frame.
  rp::RefPtr<rp::SpriteFrame> held = cache_.spriteFrameByName("idle.png");

  // Drops this one name; the cache still remembers the sheet as added.
  cache_.removeSpriteFrameByName("idle.png");
  EXPECT_EQ(cache_.spriteFrameByName("idle.png"), nullptr);
  EXPECT_NE(cache_.spriteFrameByName("run.png"), nullptr);
  // Succeeds without reading the file, so the frame removed above does not come back.
  ASSERT_TRUE(cache_.addSpriteFramesWithFile("sheet_format2.plist"));
  EXPECT_EQ(cache_.spriteFrameByName("idle.png"), nullptr) << "a sheet already added is not read again";

  // Clears the frames and also the memory of added sheets, which is why the next call reads the
  // file again and idle.png returns.
  cache_.removeSpriteFrames();
  EXPECT_EQ(cache_.count(), 0u);
  EXPECT_EQ(held->getRect(), kIdle.rect) << "a frame held elsewhere outlives the cache";
  ASSERT_TRUE(cache_.addSpriteFramesWithFile("sheet_format2.plist"));
  EXPECT_NE(cache_.spriteFrameByName("idle.png"), nullptr);
}

// Whoever adds last wins, in both directions: first the sheet replaces a frame added by hand, then
// a frame added by hand replaces the one from the sheet.
TEST_F(SpriteSheetFixture, AddedFramesReplaceFramesOfTheSameName) {
  auto texture = rp::makeRef<rp::Texture2D>(rp::Image(8, 8), "");
  cache_.addSpriteFrame(rp::SpriteFrame::create(texture.get(), {0, 0, 8, 8}), "run.png");
  ASSERT_TRUE(cache_.addSpriteFramesWithFile("sheet_format1.plist"));
  EXPECT_EQ(cache_.spriteFrameByName("run.png")->getRect(), kRun.rect);
  cache_.addSpriteFrame(rp::SpriteFrame::create(texture.get(), {1, 1, 2, 2}), "run.png");
  EXPECT_EQ(cache_.spriteFrameByName("run.png")->getTexture(), texture.get());
}

// Writes its sheets as text into a temporary directory, for cases that depend on file names or
// faulty contents.
class SpriteSheetFiles : public testing::Test {
 protected:
  // A sheet without a texture name falls back to its own name, so hero.png serves hero.plist.
  void SetUp() override { ASSERT_TRUE(rp::Image(32, 32).savePNG(dir_.file("hero.png").string())); }

  // Builds a sheet with one 8 x 8 frame under the "frame" key, followed by the given metadata
  // element. That key belongs to formats 1 and 2.
  static std::string sheet(const std::string& metadata) {
    return "<plist version=\"1.0\"><dict><key>frames</key><dict><key>a.png</key><dict>"
           "<key>frame</key><string>{{0,0},{8,8}}</string></dict></dict>" +
           metadata + "</dict></plist>";
  }
  // Without a textureKey no texture is named, which leaves the cache to derive it from the sheet's
  // name.
  static std::string metadata(int format, const std::string& textureKey = "", const std::string& texture = "") {
    std::string text = "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) + "</integer>";
    if (!textureKey.empty()) text += "<key>" + textureKey + "</key><string>" + texture + "</string>";
    return text + "</dict>";
  }

  rptest::TempDir dir_;
  rptest::ResourceRoot root_{dir_.path()};
  rp::SpriteFrameCache& cache_ = rp::SpriteFrameCache::shared();
};

// The sheet has no metadata at all. It is then read with the separate x, y, width and height keys
// of format 0, and its texture comes from swapping .plist for .png.
TEST_F(SpriteSheetFiles, TextureDefaultsToTheSheetNameWithPng) {
  dir_.write("hero.plist", "<plist version=\"1.0\"><dict><key>frames</key><dict><key>a.png</key><dict>"
                           "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                           "<key>width</key><integer>8</integer><key>height</key><integer>8</integer>"
                           "</dict></dict></dict></plist>");
  ASSERT_TRUE(cache_.addSpriteFramesWithFile("hero.plist"));
  rp::SpriteFrame* frame = cache_.spriteFrameByName("a.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getTexture()->getSourcePath(), dir_.file("hero.png").string());
  EXPECT_EQ(frame->getOriginalSize(), rp::Size(8, 8)) << "an untrimmed frame keeps its own size";
}

// Both texture names are present but real.png alone exists, and it lies next to the sheet in sub,
// not in the resource root.
TEST_F(SpriteSheetFiles, TextureNamesAreTakenFromTheSheetsDirectoryRealNameFirst) {
  // Must come before savePNG, which does not create missing directories.
  std::filesystem::create_directories(dir_.file("sub"));
  ASSERT_TRUE(rp::Image(16, 16).savePNG(dir_.file("sub/real.png").string()));
  dir_.write("sub/s.plist", sheet("<key>metadata</key><dict><key>format</key><integer>1</integer>"
                                  "<key>textureFileName</key><string>other.png</string>"
                                  "<key>realTextureFileName</key><string>real.png</string></dict>"));
  ASSERT_TRUE(cache_.addSpriteFramesWithFile("sub/s.plist"));
  EXPECT_EQ(cache_.spriteFrameByName("a.png")->getTexture()->getSourcePath(), dir_.file("sub/real.png").string());
}

// Goes through the failures one after another on the same cache. The count must still be 0 after
// each, so no failed sheet may leave frames behind.
TEST_F(SpriteSheetFiles, SheetThatCannotLoadAddsNothingAndLogsOneLine) {
  struct Case {
    const char* file;
    // Empty means that no file is written, which gives the case of an absent sheet.
    std::string contents;
    std::string reason;
  };
  // For broken.plist and absent.plist the reason is merely the file name, which leaves the wording
  // open. format4.plist has no matching texture either, yet the format is what must be reported.
  const Case cases[] = {
      {"no_texture.plist", sheet(metadata(2, "textureFileName", "missing.png")), "texture not loaded ("},
      {"format4.plist", sheet(metadata(4)), "unsupported format '4'"},
      {"frameless.plist", "<plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>",
       "no \"frames\" dictionary"},
      {"array.plist", "<plist version=\"1.0\"><array/></plist>", "not a sprite sheet"},
      {"broken.plist", "<plist version=\"1.0\"><dict><key>frames</key>", "broken.plist"},
      {"absent.plist", "", "absent.plist"},
  };
  for (const Case& c : cases) {
    if (!c.contents.empty()) dir_.write(c.file, c.contents);
    // Created anew for each case, so the check for exactly one line is not disturbed by earlier
    // ones.
    rptest::LogCapture log;
    EXPECT_FALSE(cache_.addSpriteFramesWithFile(c.file)) << c.file;
    EXPECT_EQ(cache_.count(), 0u) << c.file;
    ASSERT_EQ(log.lines().size(), 1u) << c.file << ": " << log.joined();
    // The line has to name the full path, although the sheet was requested by its short name.
    EXPECT_NE(log.lines()[0].find(dir_.file(c.file).string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
  }
}

// A good frame and a broken one side by side: only the broken one is skipped, with one line.
struct BrokenFrame {
  const char* label;
  // Selects the keys for the good frame and goes into the metadata, so both frames of a sheet are
  // read by the same rules.
  int format;
  // The plist element stored for bad.png. Usually a dictionary, but not_a_dictionary puts a plain
  // string there.
  const char* description;
  const char* reason;
};

// Describes the same rectangle (1, 1, 4, 4) with the keys each format uses: separate numbers in 0,
// "textureRect" in 3 and "frame" in 1 and 2.
const char* goodFrame(int format) {
  switch (format) {
    case 0:
      return "<dict><key>x</key><real>1</real><key>y</key><real>1</real><key>width</key><real>4</real>"
             "<key>height</key><real>4</real></dict>";
    case 3:
      return "<dict><key>textureRect</key><string>{{1,1},{4,4}}</string></dict>";
    default:
      return "<dict><key>frame</key><string>{{1,1},{4,4}}</string></dict>";
  }
}

// Bounds are checked against a 64 x 64 texture. "outside" ends at 60 + 10 = 70. "rotated_outside"
// would fit upright, ending at (22, 54), but stored turned it is 4 x 20 and ends at 50 + 20 = 70.
// A value of the wrong type counts as missing, while a string that cannot be read is quoted in the
// message.
const BrokenFrame kBrokenFrames[] = {
    {"short_rect", 2, "<dict><key>frame</key><string>{{1,2},{3}}</string></dict>", "bad \"frame\" value '{{1,2},{3}}'"},
    {"trailing_text", 2, "<dict><key>frame</key><string>{{1,2},{3,4}}x</string></dict>", "bad \"frame\" value"},
    {"not_finite", 1, "<dict><key>frame</key><string>{{1,2},{3,nan}}</string></dict>", "bad \"frame\" value"},
    {"missing_rect", 2, "<dict><key>offset</key><string>{0,0}</string></dict>", "missing \"frame\""},
    {"rect_of_wrong_type", 2, "<dict><key>frame</key><dict/></dict>", "missing \"frame\""},
    {"bad_offset", 1, "<dict><key>frame</key><string>{{1,1},{4,4}}</string><key>offset</key><string>{1;2}</string></dict>",
     "bad \"offset\" value '{1;2}'"},
    {"outside", 2, "<dict><key>frame</key><string>{{60,60},{10,10}}</string></dict>",
     "rect {{60,60},{10,10}} reaches outside the 64x64 texture"},
    {"rotated_outside", 2,
     "<dict><key>frame</key><string>{{2,50},{20,4}}</string><key>rotated</key><true/></dict>",
     "rect {{2,50},{20,4}} (rotated) reaches outside"},
    {"negative_x", 1, "<dict><key>frame</key><string>{{-1,0},{4,4}}</string></dict>", "reaches outside"},
    {"negative_width", 0,
     "<dict><key>x</key><real>1</real><key>y</key><real>1</real><key>width</key><real>-3</real>"
     "<key>height</key><real>4</real></dict>",
     "negative size"},
    {"word_for_number", 0,
     "<dict><key>x</key><string>abc</string><key>y</key><real>1</real><key>width</key><real>3</real>"
     "<key>height</key><real>4</real></dict>",
     "bad \"x\" value 'abc'"},
    {"missing_texture_rect", 3, "<dict><key>spriteSize</key><string>{4,4}</string></dict>", "missing \"textureRect\""},
    {"negative_source_size", 3,
     "<dict><key>textureRect</key><string>{{1,1},{4,4}}</string><key>spriteSourceSize</key><string>{-1,4}</string></dict>",
     "negative original size"},
    {"not_a_dictionary", 1, "<string>{{1,1},{4,4}}</string>", "not a dictionary"},
};

class SpriteSheetSkips : public testing::TestWithParam<BrokenFrame> {};

// Puts good.png before bad.png in one sheet and checks that the first is added and the second
// skipped.
TEST_P(SpriteSheetSkips, BrokenFrameWithOneLineNamingSheetAndFrame) {
  const BrokenFrame& broken = GetParam();
  const std::string text = "<plist version=\"1.0\"><dict><key>frames</key><dict><key>good.png</key>" +
                           std::string(goodFrame(broken.format)) + "<key>bad.png</key>" + broken.description +
                           "</dict><key>metadata</key><dict><key>format</key><integer>" +
                           std::to_string(broken.format) + "</integer></dict></dict></plist>";
  std::string error;
  rp::RefPtr<rp::Ref> root = rp::Plist::parse(text, "inline.plist", &error);
  ASSERT_TRUE(root) << error;
  // The size has to stay 64 x 64, since the table's rectangles and one of its messages depend on
  // it.
  auto texture = rp::makeRef<rp::Texture2D>(rp::Image(64, 64), "");
  // A cache of its own, so the frames of other tests cannot affect the result.
  rp::SpriteFrameCache cache;
  rptest::LogCapture log;
  // Returns the number of frames added. The last argument is the name that log lines use for the
  // sheet; no such file is opened.
  EXPECT_EQ(cache.addSpriteFramesWithDictionary(rp::as<rp::Dictionary>(root.get()), texture.get(), "art/s.plist"), 1u);
  ASSERT_NE(cache.spriteFrameByName("good.png"), nullptr);
  EXPECT_EQ(cache.spriteFrameByName("good.png")->getRect(), rp::Rect(1, 1, 4, 4));
  EXPECT_EQ(cache.spriteFrameByName("bad.png"), nullptr);
  ASSERT_EQ(log.lines().size(), 1u) << log.joined();
  // Means "begins with": sheet and frame must be named before the reason.
  EXPECT_EQ(log.lines()[0].rfind("art/s.plist: frame 'bad.png' skipped: ", 0), 0u) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find(broken.reason), std::string::npos) << log.lines()[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteSheetSkips, testing::ValuesIn(kBrokenFrames),
                         [](const auto& info) { return std::string(info.param.label); });

// Wraps frame entries in a complete sheet and parses it, so the value tests can show just the keys
// they are about.
rp::RefPtr<rp::Dictionary> sheetOf(const std::string& frames, int format) {
  rp::RefPtr<rp::Ref> root = rp::Plist::parse(
      "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
          "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
          "</integer></dict></dict></plist>",
      "inline.plist");
  // The returned pointer takes its own share of the dictionary before the local root gives up its
  // hold at the end of the function.
  return rp::RefPtr<rp::Dictionary>(rp::as<rp::Dictionary>(root.get()));
}

// Blanks may stand around braces, commas and numbers. Exponents are read too: 2e0 becomes 2.
TEST(SpriteSheetValues, BlanksAroundNumbersAndBracesAreAllowed) {
  auto sheet = sheetOf("<key>a</key><dict><key>frame</key><string> { {2, 3} ,{ 4,5 } } </string>"
                       "<key>offset</key><string>{ -1.5 , 2e0 }</string></dict>",
                       2);
  auto texture = rp::makeRef<rp::Texture2D>(rp::Image(16, 16), "");
  rp::SpriteFrameCache cache;
  ASSERT_EQ(cache.addSpriteFramesWithDictionary(sheet.get(), texture.get(), "s"), 1u);
  EXPECT_EQ(cache.spriteFrameByName("a")->getRect(), rp::Rect(2, 3, 4, 5));
  EXPECT_EQ(cache.spriteFrameByName("a")->getOffset(), rp::Point(-1.5f, 2));
}

// The sheet is written in pixels and the texture has scale 2, so point values are half of them:
// {4, 8, 20, 10} becomes (2, 4, 10, 5). The pixel getters must still return the original numbers.
TEST(SpriteSheetValues, PixelsOfAHighResolutionTextureBecomePoints) {
  auto sheet = sheetOf("<key>a</key><dict><key>frame</key><string>{{4,8},{20,10}}</string>"
                       "<key>offset</key><string>{2,-4}</string><key>sourceSize</key><string>{24,16}</string></dict>",
                       1);
  // The rectangle ends at 4 + 20 = 24, inside the 32 pixels but beyond the 16 points of width, so
  // it has to be checked in pixels.
  auto texture = rp::makeRef<rp::Texture2D>(rp::Image(32, 32), "", 2.0f);
  rp::SpriteFrameCache cache;
  ASSERT_EQ(cache.addSpriteFramesWithDictionary(sheet.get(), texture.get(), "s"), 1u);
  rp::SpriteFrame* frame = cache.spriteFrameByName("a");
  EXPECT_EQ(frame->getRect(), rp::Rect(2, 4, 10, 5));
  EXPECT_EQ(frame->getRectInPixels(), rp::Rect(4, 8, 20, 10));
  EXPECT_EQ(frame->getOffset(), rp::Point(1, -2));
  EXPECT_EQ(frame->getOffsetInPixels(), rp::Point(2, -4));
  EXPECT_EQ(frame->getOriginalSize(), rp::Size(12, 8));
  EXPECT_EQ(frame->getOriginalSizeInPixels(), rp::Size(24, 16));
}

// In the second call both sheet and texture are null, and the missing sheet is what gets reported.
// Both calls return 0 and log one line each.
TEST(SpriteSheetValues, SheetWithoutTextureOrFramesAddsNothing) {
  rp::SpriteFrameCache cache;
  rptest::LogCapture log;
  EXPECT_EQ(cache.addSpriteFramesWithDictionary(sheetOf("", 2).get(), nullptr, "s.plist"), 0u);
  EXPECT_EQ(cache.addSpriteFramesWithDictionary(nullptr, nullptr, "t.plist"), 0u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"s.plist: no texture; no frames added", "t.plist: no sheet; no frames added"}));
}

}  // namespace
