#pragma once

namespace rp {

// The factors of the GL blend equation, one for one, so that the engine needs no GL header.
enum class BlendFactor {
  Zero,
  One,
  SrcColor,
  OneMinusSrcColor,
  SrcAlpha,
  OneMinusSrcAlpha,
  DstColor,
  OneMinusDstColor,
  DstAlpha,
  OneMinusDstAlpha,
};

// How a drawing is blended onto what is already there: result = src × source + dst × destination.
struct BlendFunc {
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

  // For pixels whose colour is already multiplied by their alpha, as the texture cache loads them.
  static const BlendFunc kAlphaPremultiplied;
  // For straight alpha.
  static const BlendFunc kAlphaNonPremultiplied;

  constexpr bool operator==(const BlendFunc&) const = default;
};

inline constexpr BlendFunc BlendFunc::kAlphaPremultiplied{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::kAlphaNonPremultiplied{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};

}  // namespace rp
