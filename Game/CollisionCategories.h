#pragma once

#include <cstdint>

// Box2D filter categories of the level's fixtures.
constexpr std::uint16_t kCategoryTile = 0x0001;
constexpr std::uint16_t kCategoryObject = 0x0002;
constexpr std::uint16_t kCategoryDragon = 0x0004;
constexpr std::uint16_t kCategoryGhost = 0x8000;
