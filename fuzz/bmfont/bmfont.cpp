// Fuzzes the BMFont text reader and the UTF-8 decoder: any input must give a font or one error line
// naming the file, never crash; a font must keep its promises (glyph pages exist, sizes are not
// negative); decoding must give only Unicode scalar values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/text/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  rp::RefPtr<rp::BMFontConfiguration> font = rp::BMFontConfiguration::parse(text, "fonts/fuzz.fnt", &error);
  if (!font && error.rfind("fonts/fuzz.fnt", 0) != 0) std::abort();
  const auto codePoints = rp::BMFontConfiguration::decodeUtf8(text);
  if (codePoints.size() > size) std::abort();
  std::uint32_t previous = 0;
  for (std::uint32_t codePoint : codePoints) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) std::abort();
    if (font) {
      if (const auto* glyph = font->getGlyph(codePoint)) {
        if (glyph->page < 0 || std::size_t(glyph->page) >= font->getPages().size() || glyph->rect.size.width < 0 ||
            glyph->rect.size.height < 0 || glyph->id != codePoint) {
          std::abort();
        }
      }
      font->getKerningAmount(previous, codePoint);
    }
    previous = codePoint;
  }
  if (font && (font->getPages().empty() || font->getLineHeight() < 0)) std::abort();
  return 0;
}
