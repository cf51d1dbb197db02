#pragma once

#include <cstdint>
#include <vector>

#include "engine/sprites/Image.h"

namespace rp {

// The smallest power of two ≥ value (1 for values below 1).
int nextPowerOfTwo(int value);
bool isPowerOfTwo(int value);

// Bilinear resampling to `width` × `height` (both ≥ 1), pixel centres mapped onto pixel centres.
// A wrapping axis samples across the opposite edge, as the image will be drawn tiled, so the seam
// between repeats stays as smooth as the image itself; a clamped axis repeats its edge pixels.
// Resampling to the source's own size gives the source back unchanged. The result is RGBA8 rows, top
// first; premultiplied sources give premultiplied pixels.
std::vector<std::uint8_t> resampleImage(const Image& source, int width, int height, bool wrapX, bool wrapY);

}  // namespace rp
