// Fuzzes the sprite-sheet reader: the input is read as a plist and its frames are added against a
// fixed texture. Broken frames must be skipped, never crash, and every frame added must lie inside
// the texture.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/io/Plist.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {

constexpr int kTextureSide = 256;

rp::Texture2D& texture() {
  static rp::RefPtr<rp::Texture2D> shared = rp::makeRef<rp::Texture2D>(rp::Image(kTextureSide, kTextureSide), "");
  return *shared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (rp::setLogSink([](const std::string&) {}), true);
  (void)quiet;
  rp::RefPtr<rp::Ref> root = rp::Plist::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.plist");
  auto* sheet = rp::as<rp::Dictionary>(root.get());
  if (!sheet) return 0;
  rp::SpriteFrameCache cache;
  std::size_t added = cache.addSpriteFramesWithDictionary(sheet, &texture(), "fuzz.plist");
  if (added < cache.count()) std::abort();
  if (const auto* frames = sheet->objectForKeyAs<rp::Dictionary>("frames")) {
    for (const auto& [name, value] : *frames) {
      const rp::SpriteFrame* frame = cache.spriteFrameByName(name);
      if (!frame) continue;
      rp::Rect covered = frame->getTextureRectInPixels();
      if (covered.origin.x < 0 || covered.origin.y < 0 || covered.size.width < 0 || covered.size.height < 0 ||
          covered.getMaxX() > kTextureSide || covered.getMaxY() > kTextureSide) {
        std::abort();
      }
    }
  }
  return 0;
}
