#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rp {

// Pixels in memory: RGBA, 8 bits per channel, rows top to bottom, no padding. Decoded images carry
// straight (unpremultiplied) alpha; the renderer asks for premultiplication when its blending wants
// it. Everything here works without a GL context.
class Image {
 public:
  enum class Format { Unknown, Png, Jpeg };

  // Limits checked before any pixel memory is allocated, so a hostile header cannot make us reserve
  // gigabytes: no side beyond kMaxSide, and at most kMaxPixelBytes of RGBA.
  static constexpr int kMaxSide = 16384;
  static constexpr std::size_t kMaxPixelBytes = std::size_t{256} << 20;

  // By signature only; the extension of the file name plays no part.
  static Format detectFormat(std::string_view data);
  // Decodes a PNG or JPEG. PNG palette, grayscale, 16-bit and tRNS transparency all arrive as RGBA8;
  // JPEG is opaque. On failure gives nothing, and `error` (when given) receives one line naming
  // `sourceName`, such as "<sourceName>: truncated PNG". Nothing is logged here.
  static std::optional<Image> decode(std::string_view data, const std::string& sourceName,
                                     std::string* error = nullptr);
  // Reads `fullPath` through FileUtils and decodes it; failures as for decode.
  static std::optional<Image> load(const std::string& fullPath, std::string* error = nullptr);

  Image() = default;
  // Transparent black pixels.
  Image(int width, int height);
  // `rgba` must hold exactly width × height × 4 bytes (std::invalid_argument otherwise).
  Image(int width, int height, std::vector<std::uint8_t> rgba);

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  bool empty() const { return data_.empty(); }
  const std::vector<std::uint8_t>& getData() const { return data_; }
  // The four bytes of pixel (x, y), counted from the top left; the caller keeps inside the image.
  const std::uint8_t* pixelAt(int x, int y) const { return data_.data() + (std::size_t(y) * width_ + x) * 4; }
  std::uint8_t* pixelAt(int x, int y) { return data_.data() + (std::size_t(y) * width_ + x) * 4; }

  bool isPremultiplied() const { return premultiplied_; }
  // Multiplies colour by alpha, once: a second call does nothing.
  void premultiplyAlpha();

  // The image as a PNG file in memory (RGBA, 8 bits). Premultiplied pixels are written as they are.
  std::optional<std::string> encodePNG(std::string* error = nullptr) const;
  // Writes encodePNG to `path`. On failure returns false and either fills `error` or, without one,
  // logs the line.
  bool savePNG(const std::string& path, std::string* error = nullptr) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> data_;
  bool premultiplied_ = false;
};

}  // namespace rp
