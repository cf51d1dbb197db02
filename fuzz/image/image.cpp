// Fuzzes the PNG and JPEG decoders: any input must decode or be refused with a message naming the
// source, never crash or allocate past the decoder's limits. What decodes must survive a PNG round
// trip unchanged, which also exercises the writer.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sprites/Image.h"

namespace {

constexpr std::size_t kMaxRoundTripPixels = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source = "fuzz.img";
  std::string error;
  std::optional<rp::Image> image = rp::Image::decode(std::string_view(reinterpret_cast<const char*>(data), size), source, &error);
  if (!image) {
    if (error.rfind(source + ": ", 0) != 0) std::abort();
    return 0;
  }
  if (image->getWidth() <= 0 || image->getHeight() <= 0 || image->getWidth() > rp::Image::kMaxSide ||
      image->getHeight() > rp::Image::kMaxSide ||
      image->getData().size() != std::size_t(image->getWidth()) * image->getHeight() * 4) {
    std::abort();
  }
  if (image->getData().size() / 4 > kMaxRoundTripPixels) return 0;
  std::optional<std::string> encoded = image->encodePNG();
  if (!encoded) std::abort();
  std::optional<rp::Image> again = rp::Image::decode(*encoded, source);
  if (!again || again->getData() != image->getData()) std::abort();
  image->premultiplyAlpha();
  return 0;
}
