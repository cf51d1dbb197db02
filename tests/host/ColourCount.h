#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>

#include "engine/sprites/Image.h"

namespace rptest {

// How varied a picture is: a frame that drew nothing is one colour from edge to edge.
struct ColourCount {
  std::size_t distinct = 0;
  // The share of the pixels that have the commonest colour, 0 … 1.
  double commonestShare = 0;

  static ColourCount of(const rp::Image& image) {
    std::map<std::uint32_t, std::size_t> counts;
    for (int y = 0; y < image.getHeight(); ++y) {
      for (int x = 0; x < image.getWidth(); ++x) {
        const std::uint8_t* pixel = image.pixelAt(x, y);
        ++counts[static_cast<std::uint32_t>(pixel[0]) << 16 | static_cast<std::uint32_t>(pixel[1]) << 8 | pixel[2]];
      }
    }
    ColourCount result;
    result.distinct = counts.size();
    std::size_t commonest = 0;
    for (const auto& [colour, count] : counts) commonest = std::max(commonest, count);
    const double pixels = static_cast<double>(image.getWidth()) * image.getHeight();
    result.commonestShare = pixels > 0 ? static_cast<double>(commonest) / pixels : 0;
    return result;
  }
};

}  // namespace rptest
