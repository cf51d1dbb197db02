#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rp {

// The library-facing half of Image: libpng and libjpeg-turbo behind plain functions, so their
// setjmp/longjmp error handling stays in two source files. Messages carry no file name; Image adds it.
struct DecodedPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Whether an image of this size may be allocated (Image::kMaxSide, Image::kMaxPixelBytes); when not,
// `error` receives the reason.
bool checkImageSize(std::uint64_t width, std::uint64_t height, std::string& error);

bool decodePng(std::string_view data, DecodedPixels& out, std::string& error);
bool encodePng(int width, int height, const std::uint8_t* rgba, std::string& out, std::string& error);
bool decodeJpeg(std::string_view data, DecodedPixels& out, std::string& error);

}  // namespace rp
