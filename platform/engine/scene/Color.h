#pragma once

#include <cstdint>

namespace rp {

// An opaque colour, one byte per channel, as nodes carry it.
struct Color3B {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;

  static const Color3B kBlack;
  static const Color3B kWhite;

  constexpr bool operator==(const Color3B&) const = default;
};

inline constexpr Color3B Color3B::kBlack{0, 0, 0};
inline constexpr Color3B Color3B::kWhite{255, 255, 255};

// A colour with its opacity, as colour layers are made from.
struct Color4B {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  constexpr bool operator==(const Color4B&) const = default;
};

}  // namespace rp
