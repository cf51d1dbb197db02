#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/text/BMFontConfiguration.h"

namespace rp {

// How the lines of a label sit in its box.
enum class TextAlignment { Left, Center, Right };

// Text drawn with a bitmap font: one child sprite per visible glyph, cut from the font's page
// textures (shared through the texture cache).
//
// Layout follows the BMFont convention: a pen starts each line at the left edge; every glyph adds
// the kerning with the glyph before it on the line, has its top-left corner at the pen plus
// (xoffset, yoffset) with y growing down from the line's top, and moves the pen on by its xadvance;
// each line is lineHeight below the one before. Font units are points.
//
// Lines: every '\n' starts one; with a width set, a line also breaks at the last run of spaces
// before the glyph that would cross the width (the spaces are dropped), and a word that alone
// crosses the width breaks before the glyph that would cross it, keeping at least one glyph per
// line. Characters the font has no glyph for are left out as if they were not in the text, also
// for kerning. A line is as wide as its pen travel or the right edge of its last-reaching glyph,
// whichever is more; trailing spaces do not count.
//
// Box: the content size is (box width, lines × lineHeight), with the box width the set width or
// the widest line, whichever is more; the empty text has no lines. Alignment places each line in
// the box. The anchor point is the box's centre.
//
// Colour and opacity cascade: the glyphs are drawn with the label's displayed colour and opacity,
// so fades and tints of the label (or of its cascading ancestors) reach every glyph.
class LabelBMFont : public Node {
 public:
  // Any width not above 0 means no width: lines only break at '\n'.
  static constexpr float kAutomaticWidth = -1;

  // Null when the font or one of its page images cannot be read (logged by the loaders).
  // `imageOffset` is where the font's pages begin inside their textures, in points, for fonts
  // packed into a larger atlas.
  static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = kAutomaticWidth,
                             TextAlignment alignment = TextAlignment::Left, Point imageOffset = Point());
  LabelBMFont(const std::string& text, const std::string& fntFile, float width, TextAlignment alignment,
              Point imageOffset);

  bool init() override;

  // UTF-8 text. Setting the text it already has changes nothing.
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setWidth(float width);
  float getWidth() const { return width_; }
  void setAlignment(TextAlignment alignment);
  TextAlignment getAlignment() const { return alignment_; }
  BMFontConfiguration* getConfiguration() const { return font_.get(); }

  std::size_t getLineCount() const { return lineCount_; }
  // The sprites of the visible glyphs in text order; their positions are their centres in the
  // label's space, their texture rects the glyphs' rects on their pages. The label keeps spare
  // sprites from longer texts hidden among its children, so its children are not only these.
  std::size_t getGlyphCount() const { return glyphCount_; }
  Sprite* getGlyphSprite(std::size_t index) const;

 private:
  struct Placement {
    const BMFontConfiguration::Glyph* glyph = nullptr;
    // The glyph's centre in the label's space.
    Point centre;
  };

  // Places the glyphs and sizes the box.
  std::vector<Placement> layOut();
  // Shows the placements, reusing the sprites of earlier texts.
  void updateSprites(const std::vector<Placement>& placements);
  void refresh();

  std::string text_;
  std::string fntFile_;
  float width_;
  TextAlignment alignment_;
  Point imageOffset_;
  RefPtr<BMFontConfiguration> font_;
  std::vector<RefPtr<Texture2D>> pages_;
  std::vector<RefPtr<Sprite>> sprites_;
  std::size_t glyphCount_ = 0;
  std::size_t lineCount_ = 0;
};

}  // namespace rp
