#pragma once

#include <cstdint>

// Box2D filter categories of the level's fixtures.
constexpr std::uint16_t kCategoryTile = 0x0001;
constexpr std::uint16_t kCategoryObject = 0x0002;
constexpr std::uint16_t kCategoryDragon = 0x0004;
constexpr std::uint16_t kCategoryGhost = 0x8000;
constexpr std::uint16_t kMaskAll = 0xFFFF;
// Ghosts collide with everything but ordinary objects, so two ghosts still collide.
constexpr std::uint16_t kMaskGhost = 0xFFFD;

// Fixture tags, the integer user data of a fixture. Tile fixtures carry none.
constexpr int kFixtureTagNone = 0;
constexpr int kFixtureTagAttack = 4;
constexpr int kFixtureTagSensor = 8;
constexpr int kFixtureTagSolid = 10;
constexpr int kFixtureTagFoot = 0xF0;
constexpr int kFixtureTagHead = 0xF1;
constexpr int kFixtureTagRight = 0xF2;
constexpr int kFixtureTagLeft = 0xF3;
constexpr int kFixtureTagWheelA = 0xF4;
constexpr int kFixtureTagWheelB = 0xF5;

// Node tags naming an object's kind; every other object keeps the node default, -1.
constexpr int kTagPlayer = 1;
constexpr int kTagEnemy = 2;
constexpr int kTagProjectile = 3;
constexpr int kTagCannon = 5;
