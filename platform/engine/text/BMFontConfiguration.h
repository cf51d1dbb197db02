#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace rp {

// A bitmap font in AngelCode's BMFont text format (.fnt): one tag per line followed by key=value
// pairs, values quoted when they hold blanks.
//
//   info face="Haet" size=48 ...
//   common lineHeight=52 base=40 scaleW=256 scaleH=256 pages=1 ...
//   page id=0 file="Haet48_0.png"
//   char id=65 x=2 y=2 width=30 height=36 xoffset=1 yoffset=4 xadvance=31 page=0 chnl=15
//   kerning first=65 second=86 amount=-3
//
// "common" must come before any "page" or "char" line, and every page it announces needs its "page"
// line. Other tags and keys (and the "count" lines) are ignored, and so is the "char id=-1" line of
// the generator's invalid-character glyph. Page files are relative to the .fnt file's directory.
// The binary BMFont format is not read.
class BMFontConfiguration final : public Ref {
 public:
  struct Glyph {
    std::uint32_t id = 0;
    // Where the glyph sits on its page, in pixels from the top left.
    Rect rect;
    // From the pen position to the glyph's top-left corner, y down.
    int xOffset = 0;
    int yOffset = 0;
    // How far the pen moves on after the glyph.
    int xAdvance = 0;
    int page = 0;
  };

  static constexpr int kMaxPages = 256;
  static constexpr std::uint32_t kMaxCodePoint = 0x10FFFF;

  // The font of `fntFile` (resolved by FileUtils), read once and then shared per full path. Null when
  // the file is missing or broken, with one log line "<file>:<line>: <problem>". The object is
  // autoreleased for the caller and also held by the cache until purgeCachedData().
  static BMFontConfiguration* create(const std::string& fntFile);
  // Reads font text; `fntPath` names the file in errors and gives the directory of the pages. On
  // failure gives null and `error` (when given) receives the line; nothing is logged or cached.
  static RefPtr<BMFontConfiguration> parse(std::string_view text, const std::string& fntPath,
                                           std::string* error = nullptr);
  static void purgeCachedData();
  // Code points of UTF-8 text. Each ill-formed sequence (stray continuation bytes, overlong forms,
  // surrogates, values past U+10FFFF, a sequence cut short) becomes one U+FFFD per maximal invalid
  // subpart, as Unicode recommends, and decoding resumes at the next byte that could start a character.
  static std::vector<std::uint32_t> decodeUtf8(std::string_view text);

  BMFontConfiguration() = default;

  const std::string& getFilePath() const { return filePath_; }
  const std::string& getFace() const { return face_; }
  int getFontSize() const { return fontSize_; }
  int getLineHeight() const { return lineHeight_; }
  int getBase() const { return base_; }
  int getScaleW() const { return scaleW_; }
  int getScaleH() const { return scaleH_; }
  // Full paths of the page images, by page id.
  const std::vector<std::string>& getPages() const { return pages_; }

  // Null when the font has no glyph for the code point.
  const Glyph* getGlyph(std::uint32_t codePoint) const;
  std::size_t getGlyphCount() const { return glyphs_.size(); }
  // The extra advance between `first` and a following `second`; 0 when the font names none.
  int getKerningAmount(std::uint32_t first, std::uint32_t second) const;
  std::size_t getKerningCount() const { return kernings_.size(); }

 private:
  static std::uint64_t kerningKey(std::uint32_t first, std::uint32_t second) {
    return (std::uint64_t{first} << 32) | second;
  }

  std::string filePath_;
  std::string face_;
  int fontSize_ = 0;
  int lineHeight_ = 0;
  int base_ = 0;
  int scaleW_ = 0;
  int scaleH_ = 0;
  std::vector<std::string> pages_;
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
  std::unordered_map<std::uint64_t, int> kernings_;
};

}  // namespace rp
