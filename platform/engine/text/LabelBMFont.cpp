/*
 * Lays out text in a bitmap font and shows it as child sprites, one for each glyph that has a
 * picture. refresh() runs layOut(), which decodes the text, wraps each paragraph, sets the content
 * size and returns placements; updateSprites() then applies them to a pool of sprites that grows
 * but never shrinks. Measuring, wrapping and placing all step through Pen, so kerning and overhang
 * count the same in each. init() must have loaded the font and its pages before a setter
 * refreshes, since layOut() dereferences `font_`.
 */
#include "engine/text/LabelBMFont.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/sprites/TextureCache.h"

namespace rp {
namespace {

using Glyph = BMFontConfiguration::Glyph;

constexpr std::uint32_t kNewline = '\n';
constexpr std::uint32_t kSpace = ' ';

// Only U+0020 counts, so tabs and no-break spaces are not places to break a line.
bool isSpace(const Glyph* glyph) { return glyph->id == kSpace; }
bool hasPicture(const Glyph* glyph) { return glyph->rect.size.width > 0 && glyph->rect.size.height > 0; }

// Walks the pen along one line.
class Pen {
 public:
  explicit Pen(const BMFontConfiguration& font) : font_(&font) {}

  // Moves over `glyph` and returns the pen position it is drawn from.
  float advance(const Glyph* glyph) {
    if (previous_) x_ += static_cast<float>(font_->getKerningAmount(previous_->id, glyph->id));
    // Read after kerning and before the advance. With the advance of 31 for 65 and the kerning of
    // -3 for 65 and 86, the second glyph is drawn from 28.
    const float at = x_;
    if (hasPicture(glyph)) right_ = std::max(right_, at + static_cast<float>(glyph->xOffset) + glyph->rect.size.width);
    x_ += static_cast<float>(glyph->xAdvance);
    previous_ = glyph;
    return at;
  }
  float width() const { return std::max(x_, right_); }

 private:
  const BMFontConfiguration* font_;
  const Glyph* previous_ = nullptr;
  float x_ = 0;
  float right_ = 0;
};

using Run = std::vector<const Glyph*>;

float lineWidth(const BMFontConfiguration& font, const Run& line) {
  // Trailing spaces are left out of the width, so they do not push centred or right-aligned text
  // to the left.
  auto end = line.end();
  while (end != line.begin() && isSpace(*(end - 1))) --end;
  Pen pen(font);
  for (auto glyph = line.begin(); glyph != end; ++glyph) pen.advance(*glyph);
  return pen.width();
}

// Splits one paragraph into lines no wider than `width` where it can.
void wrap(const BMFontConfiguration& font, const Run& paragraph, float width, std::vector<Run>& lines) {
  const std::size_t count = paragraph.size();
  std::size_t start = 0;
  for (;;) {
    std::size_t end = count;
    std::size_t next = count;
    // A width of zero or less turns wrapping off, and the paragraph stays one line.
    if (width > 0) {
      Pen pen(font);
      std::size_t spaceRun = count;
      bool hasInk = false;
      for (std::size_t i = start; i < count; ++i) {
        const Glyph* glyph = paragraph[i];
        if (isSpace(glyph)) {
          // Remembers the first space of the latest run that follows ink. Leading spaces never
          // qualify, as breaking there would give a line with nothing on it.
          if (hasInk && !isSpace(paragraph[i - 1])) spaceRun = i;
          pen.advance(glyph);
          continue;
        }
        // Tried on a copy, because a glyph that does not fit must leave the pen unmoved.
        Pen trial = pen;
        trial.advance(glyph);
        // The first inked glyph is accepted even when it is wider than `width`; this ensures that
        // every line consumes something and the outer loop ends.
        if (hasInk && trial.width() > width) {
          // With glyphs and spaces 20 wide and a width of 100, "ab cdefg" overflows at "e", ends
          // the line at index 2 and resumes at 3 with "cdefg". Without a space, "abcdefg" is cut
          // before "f".
          end = spaceRun != count ? spaceRun : i;
          next = end;
          while (next < count && isSpace(paragraph[next])) ++next;
          break;
        }
        pen = trial;
        hasInk = true;
      }
    }
    // An empty paragraph still adds an empty line, so blank lines keep their height and "a\n"
    // counts as two lines.
    lines.emplace_back(paragraph.begin() + static_cast<std::ptrdiff_t>(start),
                       paragraph.begin() + static_cast<std::ptrdiff_t>(end));
    if (end == count) return;
    start = next;
  }
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment, Point imageOffset) {
  return initialized(new LabelBMFont(text, fntFile, width, alignment, imageOffset));
}

LabelBMFont::LabelBMFont(const std::string& text, const std::string& fntFile, float width, TextAlignment alignment,
                         Point imageOffset)
    : text_(text), fntFile_(fntFile), width_(width), alignment_(alignment), imageOffset_(imageOffset) {
  setAnchorPoint(Point(0.5f, 0.5f));
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
}

bool LabelBMFont::init() {
  if (!Node::init()) return false;
  font_ = BMFontConfiguration::create(fntFile_);
  if (!font_) return false;
  for (const std::string& page : font_->getPages()) {
    Texture2D* texture = TextureCache::shared().addImage(page);
    // Textures are stored in page order because updateSprites() indexes `pages_` by the glyph's
    // page number.
    if (!texture) return false;
    pages_.emplace_back(texture);
  }
  refresh();
  return true;
}

void LabelBMFont::setString(const std::string& text) {
  // ControlButton sets its title on every layout pass, so unchanged text skips the work here.
  if (text == text_) return;
  text_ = text;
  refresh();
}

void LabelBMFont::setWidth(float width) {
  width_ = width;
  refresh();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  refresh();
}

Sprite* LabelBMFont::getGlyphSprite(std::size_t index) const {
  // Pooled sprites past `glyphCount_` are hidden leftovers of a longer text and are not handed
  // out.
  return index < glyphCount_ ? sprites_[index].get() : nullptr;
}

std::vector<LabelBMFont::Placement> LabelBMFont::layOut() {
  const BMFontConfiguration& font = *font_;
  std::vector<Run> lines;
  if (!text_.empty()) {
    Run paragraph;
    for (std::uint32_t codePoint : BMFontConfiguration::decodeUtf8(text_)) {
      if (codePoint == kNewline) {
        wrap(font, paragraph, width_, lines);
        paragraph.clear();
      } else if (const Glyph* glyph = font.getGlyph(codePoint)) {
        paragraph.push_back(glyph);
      }
    }
    wrap(font, paragraph, width_, lines);
  }

  std::vector<float> widths;
  // The box is at least the wrap width, and grows if a single glyph is wider than that.
  float boxWidth = std::max(width_, 0.0f);
  for (const Run& line : lines) {
    widths.push_back(lineWidth(font, line));
    boxWidth = std::max(boxWidth, widths.back());
  }
  const auto lineHeight = static_cast<float>(font.getLineHeight());
  const float boxHeight = lineHeight * static_cast<float>(lines.size());
  lineCount_ = lines.size();
  setContentSize(Size(boxWidth, boxHeight));

  std::vector<Placement> placements;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    float left = 0;
    if (alignment_ == TextAlignment::Center) left = (boxWidth - widths[index]) / 2;
    if (alignment_ == TextAlignment::Right) left = boxWidth - widths[index];
    // Node space runs upwards while glyph offsets run down. Two lines of height 52 have their tops
    // at 104 and 52, and a glyph with y offset 4 and height 36 on the first is centred at 104 - 4
    // - 18 = 82.
    const float top = boxHeight - lineHeight * static_cast<float>(index);
    Pen pen(font);
    for (const Glyph* glyph : lines[index]) {
      const float at = pen.advance(glyph);
      if (!hasPicture(glyph)) continue;
      const Size size = glyph->rect.size;
      placements.push_back({glyph, Point(left + at + static_cast<float>(glyph->xOffset) + size.width / 2,
                                         top - static_cast<float>(glyph->yOffset) - size.height / 2)});
    }
  }
  return placements;
}

void LabelBMFont::updateSprites(const std::vector<Placement>& placements) {
  for (std::size_t index = 0; index < placements.size(); ++index) {
    const Placement& placement = placements[index];
    Texture2D* texture = pages_[static_cast<std::size_t>(placement.glyph->page)].get();
    Rect rect = placement.glyph->rect;
    rect.origin = rect.origin + imageOffset_;
    // The pool grows by one at a time, so the index can equal its size but never pass it.
    if (index == sprites_.size()) {
      Sprite* sprite = Sprite::createWithTexture(texture, rect);
      addChild(sprite);
      sprites_.emplace_back(sprite);
    } else {
      Sprite* sprite = sprites_[index].get();
      if (sprite->getTexture() != texture) sprite->setTexture(texture);
      sprite->setTextureRect(rect);
      // The sprite may have been hidden by an earlier, shorter text.
      sprite->setVisible(true);
    }
    sprites_[index]->setPosition(placement.centre);
  }
  for (std::size_t index = placements.size(); index < sprites_.size(); ++index) sprites_[index]->setVisible(false);
  glyphCount_ = placements.size();
}

void LabelBMFont::refresh() { updateSprites(layOut()); }

}  // namespace rp
