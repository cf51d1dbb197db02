#pragma once

#include <cstdint>

namespace rp {

// What a control reports to its targets; flags, so one registration can cover several.
enum class ControlEvent : std::uint32_t {
  TouchDown = 1u << 0,
  TouchDragInside = 1u << 1,
  TouchDragOutside = 1u << 2,
  TouchDragEnter = 1u << 3,
  TouchDragExit = 1u << 4,
  TouchUpInside = 1u << 5,
  TouchUpOutside = 1u << 6,
  TouchCancel = 1u << 7,
  ValueChanged = 1u << 8,
};

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
  return static_cast<ControlEvent>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr ControlEvent operator&(ControlEvent a, ControlEvent b) {
  return static_cast<ControlEvent>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool hasAny(ControlEvent events, ControlEvent wanted) {
  return (static_cast<std::uint32_t>(events) & static_cast<std::uint32_t>(wanted)) != 0;
}

// The look a control shows; the first that applies wins: disabled, highlighted, selected, normal.
enum class ControlState { Normal, Highlighted, Disabled, Selected };

}  // namespace rp
