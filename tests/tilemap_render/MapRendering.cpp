/*
 * Draws a tile map off screen and measures how far two pictures agree. drawMap binds the target,
 * builds the draw list from the map, submits it and reads the pixels back. The two comparisons
 * walk our picture and look up the reference shifted by (left, top), and they return counts,
 * leaving the pass mark to the test.
 */
#include "MapRendering.h"

#include <cstdlib>

#include "render/GLHelpers.h"

namespace rptest::maps {

std::vector<std::uint8_t> drawMap(rp::Renderer& renderer, rp::TMXTiledMap& map, const rp::RenderTarget& target) {
  const auto width = static_cast<float>(target.size().width);
  const auto height = static_cast<float>(target.size().height);
  target.bind();
  renderer.buildDrawList(&map);
  renderer.submitDrawList(target.size(), rp::Rect(0, 0, width, height),
                          rp::orthographicMatrix(0, width, 0, height, -1, 1));
  return target.readPixels();
}

Agreement compareOverBlack(const rp::Image& ours, const rp::Image& reference, int left, int top, int tolerance) {
  Agreement result;
  for (int y = 0; y < ours.getHeight(); ++y) {
    for (int x = 0; x < ours.getWidth(); ++x) {
      ++result.pixels;
      // The pixel is already counted, so one that falls outside the reference lowers the fraction
      // instead of being left out.
      if (x + left >= reference.getWidth() || y + top >= reference.getHeight()) continue;
      const std::uint8_t* mine = ours.pixelAt(x, y);
      const std::uint8_t* theirs = reference.pixelAt(x + left, y + top);
      bool agrees = true;
      bool black = true;
      for (int channel = 0; channel < 3; ++channel) {
        // Adding 127 rounds to the nearest level: 200 at alpha 128 gives 25727 / 255 = 100.
        const int composited = (theirs[channel] * theirs[3] + 127) / 255;
        const int mineComposited = (mine[channel] * mine[3] + 127) / 255;
        black = black && composited == 0;
        agrees = agrees && std::abs(composited - mineComposited) <= tolerance;
      }
      if (!black) ++result.drawn;
      if (agrees) ++result.agreeing;
    }
  }
  return result;
}

Agreement compareAlpha(const rp::Image& ours, const rp::Image& reference, int left, int top, int tolerance) {
  Agreement result;
  for (int y = 0; y < ours.getHeight(); ++y) {
    for (int x = 0; x < ours.getWidth(); ++x) {
      ++result.pixels;
      if (x + left >= reference.getWidth() || y + top >= reference.getHeight()) continue;
      const int theirs = reference.pixelAt(x + left, y + top)[3];
      // A reference that is opaque throughout leaves this at 0, which lets a test demand some
      // transparency.
      if (theirs == 0) ++result.drawn;
      if (std::abs(theirs - ours.pixelAt(x, y)[3]) <= tolerance) ++result.agreeing;
    }
  }
  return result;
}

}  // namespace rptest::maps
