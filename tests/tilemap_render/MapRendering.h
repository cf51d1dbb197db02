#pragma once

#include <cstdint>
#include <vector>

#include "engine/sprites/Image.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"

// Helpers of the tile map drawing tests.
namespace rptest::maps {

// Draws `map` at 1:1 into `target`, as `ridgeplay-tool render-map` does, and reads it back (RGBA,
// top row first).
std::vector<std::uint8_t> drawMap(rp::Renderer& renderer, rp::TMXTiledMap& map, const rp::RenderTarget& target);

struct Agreement {
  std::size_t pixels = 0;
  std::size_t agreeing = 0;
  // Pixels that are not black in the reference: a reference of nothing proves nothing.
  std::size_t drawn = 0;
  double fraction() const { return pixels ? static_cast<double>(agreeing) / static_cast<double>(pixels) : 0; }
};

// Compares `ours` with `reference`, both composited over black, from the reference's pixel (`left`,
// `top`) on, channel by channel within `tolerance`.
Agreement compareOverBlack(const rp::Image& ours, const rp::Image& reference, int left, int top, int tolerance);
// The same for the alpha channel alone: `drawn` counts the pixels the reference leaves transparent.
Agreement compareAlpha(const rp::Image& ours, const rp::Image& reference, int left, int top, int tolerance);

}  // namespace rptest::maps
