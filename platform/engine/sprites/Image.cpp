/*
 * Turns PNG or JPEG bytes into RGBA pixels and writes pixels back out as PNG. load reads a file
 * and hands its bytes to decode, which picks a codec by signature and wraps the result in an
 * Image; savePNG goes the other way through encodePNG. The codecs give a bare reason, and decode
 * and savePNG put the source name or path in front of it. The codecs call checkImageSize before
 * they allocate pixels.
 */
#include "engine/sprites/Image.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/ImageCodecs.h"

namespace rp {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kJpegSignature("\xff\xd8\xff", 3);

// substr stops at the end of the data, so data shorter than the prefix compares unequal and is not
// read past its end.
bool startsWith(std::string_view data, std::string_view prefix) { return data.substr(0, prefix.size()) == prefix; }

// Data too short to hold a whole signature but matching as far as it goes.
bool isCutSignature(std::string_view data, std::string_view signature) {
  // The roles are swapped: the data must begin the signature, so the two bytes ff d8 count as a
  // cut JPEG.
  return !data.empty() && data.size() < signature.size() && startsWith(signature, data);
}

}  // namespace

bool checkImageSize(std::uint64_t width, std::uint64_t height, std::string& error) {
  if (width == 0 || height == 0) {
    error = "image has no pixels";
    return false;
  }
  // Testing the sides first keeps the 64-bit product from overflowing. 8192x8192 takes exactly 256
  // MiB and passes; 16384x16384 has permitted sides but is refused for its 1 GiB.
  if (width > Image::kMaxSide || height > Image::kMaxSide || width * height * 4 > Image::kMaxPixelBytes) {
    error = "image too large (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  return true;
}

Image::Format Image::detectFormat(std::string_view data) {
  if (startsWith(data, kPngSignature)) return Format::Png;
  if (startsWith(data, kJpegSignature)) return Format::Jpeg;
  return Format::Unknown;
}

std::optional<Image> Image::decode(std::string_view data, const std::string& sourceName, std::string* error) {
  DecodedPixels pixels;
  std::string reason;
  bool decoded = false;
  switch (detectFormat(data)) {
    case Format::Png:
      decoded = decodePng(data, pixels, reason);
      break;
    case Format::Jpeg:
      decoded = decodeJpeg(data, pixels, reason);
      break;
    case Format::Unknown:
      if (data.empty()) {
        reason = "empty file";
      } else if (isCutSignature(data, kPngSignature)) {
        reason = "truncated PNG";
      } else if (isCutSignature(data, kJpegSignature)) {
        reason = "truncated JPEG";
      } else {
        reason = "not a PNG or JPEG image";
      }
      break;
  }
  if (!decoded) {
    if (error) *error = sourceName + ": " + reason;
    return std::nullopt;
  }
  return Image(pixels.width, pixels.height, std::move(pixels.rgba));
}

std::optional<Image> Image::load(const std::string& fullPath, std::string* error) {
  // A missing file is the common failure; asking first keeps FileUtils from logging a second line.
  const FileUtils& files = FileUtils::shared();
  if (!files.fileExists(fullPath)) {
    if (error) *error = fullPath + ": no such file";
    return std::nullopt;
  }
  std::optional<std::string> bytes = files.readFile(fullPath);
  if (!bytes) {
    if (error) *error = fullPath + ": cannot read the file";
    return std::nullopt;
  }
  return decode(*bytes, fullPath, error);
}

// max keeps a negative side from turning into a huge allocation; the constructor called here still
// gets the side as given and throws.
Image::Image(int width, int height)
    : Image(width, height, std::vector<std::uint8_t>(std::size_t(std::max(width, 0)) * std::max(height, 0) * 4)) {}

Image::Image(int width, int height, std::vector<std::uint8_t> rgba) : width_(width), height_(height), data_(std::move(rgba)) {
  if (width < 0 || height < 0 || data_.size() != std::size_t(width) * std::size_t(height) * 4) {
    throw std::invalid_argument("Image: pixel data does not match " + std::to_string(width) + "x" +
                                std::to_string(height));
  }
}

void Image::premultiplyAlpha() {
  if (premultiplied_) return;
  for (std::size_t i = 0; i < data_.size(); i += 4) {
    unsigned alpha = data_[i + 3];
    // Adding 127 rounds to the nearest value: 201 at alpha 128 gives (25728 + 127) / 255 = 101,
    // where plain division would give 100.
    for (std::size_t c = 0; c < 3; ++c) data_[i + c] = static_cast<std::uint8_t>((data_[i + c] * alpha + 127) / 255);
  }
  premultiplied_ = true;
}

std::optional<std::string> Image::encodePNG(std::string* error) const {
  std::string encoded;
  std::string reason;
  if (!encodePng(width_, height_, data_.data(), encoded, reason)) {
    if (error) *error = reason;
    return std::nullopt;
  }
  return encoded;
}

bool Image::savePNG(const std::string& path, std::string* error) const {
  auto fail = [&](const std::string& reason) {
    std::string line = path + ": " + reason;
    if (error) {
      *error = line;
    } else {
      logMessage(line);
    }
    return false;
  };
  std::string reason;
  std::optional<std::string> encoded = encodePNG(&reason);
  if (!encoded) return fail(reason);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return fail("cannot open for writing");
  const std::string& bytes = *encoded;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // Buffered bytes may reach the file only at fclose, so its result counts as well. It stands
  // first in the test so that it runs even after a short write, and release() keeps the pointer
  // from closing the file again.
  if (std::fclose(file.release()) != 0 || !written) return fail("cannot write the file");
  return true;
}

}  // namespace rp
