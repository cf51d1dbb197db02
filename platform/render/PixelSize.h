#pragma once

namespace rp {

// A size in whole device pixels: surfaces, render targets and texture storage.
struct PixelSize {
  int width = 0;
  int height = 0;

  constexpr bool operator==(const PixelSize&) const = default;
};

}  // namespace rp
