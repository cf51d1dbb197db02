/*
 * Scales an RGBA image with bilinear filtering and answers power-of-two questions about sizes. The
 * resampler first works out, for each axis on its own, which two source pixels a target pixel
 * blends and how strongly, then walks the target row by row and mixes four texels per channel from
 * those two tables. Wrapping or clamping is settled while the tables are built, so the pixel loop
 * needs no edge tests.
 */
#include "render/TextureResampler.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace rp {
namespace {

// For every target column (or row): the two source indices it blends and the weight of the second.
struct Tap {
  int first = 0;
  int second = 0;
  double weight = 0;
};

std::vector<Tap> taps(int sourceLength, int targetLength, bool wrap) {
  std::vector<Tap> result(static_cast<std::size_t>(targetLength));
  double scale = static_cast<double>(sourceLength) / targetLength;
  for (int i = 0; i < targetLength; ++i) {
    // The half-pixel shifts put centre on centre: shrinking 4 pixels to 2 gives scale 2 and
    // positions 0.5 and 2.5, even blends of pixels 0, 1 and 2, 3. At equal sizes the position is i
    // itself and the weight 0.
    double position = (i + 0.5) * scale - 0.5;
    double base = std::floor(position);
    int first = static_cast<int>(base);
    int second = first + 1;
    double weight = position - base;
    if (wrap) {
      // A C++ remainder keeps the sign of the dividend, so -1 % 4 is -1; adding the length and
      // reducing again gives 3, the pixel at the opposite edge.
      first = ((first % sourceLength) + sourceLength) % sourceLength;
      second = ((second % sourceLength) + sourceLength) % sourceLength;
    } else {
      first = first < 0 ? 0 : (first >= sourceLength ? sourceLength - 1 : first);
      second = second < 0 ? 0 : (second >= sourceLength ? sourceLength - 1 : second);
    }
    result[static_cast<std::size_t>(i)] = {first, second, weight};
  }
  return result;
}

}  // namespace

int nextPowerOfTwo(int value) {
  // Doubling stops at 1 << 30, the largest power of two an int can hold, because one more shift
  // would overflow.
  int power = 1;
  while (power < value && power < (1 << 30)) power <<= 1;
  return power;
}

// Clearing the lowest set bit leaves 0 only if it was the sole one: 8 & 7 is 0, 6 & 5 is 4. Zero
// would pass that test too, hence the check for a positive value.
bool isPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

std::vector<std::uint8_t> resampleImage(const Image& source, int width, int height, bool wrapX, bool wrapY) {
  std::vector<std::uint8_t> target(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::vector<Tap> columns = taps(source.getWidth(), width, wrapX);
  std::vector<Tap> rows = taps(source.getHeight(), height, wrapY);
  auto texel = [&](int x, int y, int channel) { return static_cast<double>(source.pixelAt(x, y)[channel]); };
  std::size_t out = 0;
  for (const Tap& row : rows) {
    for (const Tap& column : columns) {
      for (int channel = 0; channel < 4; ++channel) {
        double top = texel(column.first, row.first, channel) * (1 - column.weight) +
                     texel(column.second, row.first, channel) * column.weight;
        double bottom = texel(column.first, row.second, channel) * (1 - column.weight) +
                        texel(column.second, row.second, channel) * column.weight;
        double value = top * (1 - row.weight) + bottom * row.weight;
        // Both weights lie in [0, 1), so the mix cannot leave the range of its four texels and the
        // rounded value fits a byte.
        target[out++] = static_cast<std::uint8_t>(std::lround(value));
      }
    }
  }
  return target;
}

}  // namespace rp
