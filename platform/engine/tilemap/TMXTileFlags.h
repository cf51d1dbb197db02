#pragma once

#include <cstdint>

namespace rp {

// Tiled keeps a tile's orientation in the four top bits of its 32-bit GID in layer data and tile
// objects; the rest is the GID proper. Layers store the raw value so nothing is lost on a round trip.
enum TMXTileFlags : std::uint32_t {
  kTMXTileHorizontalFlag = 0x80000000u,
  kTMXTileVerticalFlag = 0x40000000u,
  kTMXTileDiagonalFlag = 0x20000000u,
  // Only meaningful on hexagonal maps, but Tiled may still write it, so it must never leak into a GID.
  kTMXTileRotatedHexagonal120Flag = 0x10000000u,
  kTMXTileAllFlags = 0xF0000000u,
  kTMXTileGIDMask = 0x0FFFFFFFu,
};

constexpr std::uint32_t tmxGID(std::uint32_t raw) { return raw & kTMXTileGIDMask; }
constexpr std::uint32_t tmxFlags(std::uint32_t raw) { return raw & kTMXTileAllFlags; }
// Stray bits in `flags` outside the four flag bits are dropped, and flag bits in `gid` likewise.
constexpr std::uint32_t tmxRawTile(std::uint32_t gid, std::uint32_t flags) {
  return (gid & kTMXTileGIDMask) | (flags & kTMXTileAllFlags);
}

}  // namespace rp
