/*
 * Gives tests a level built from a map, with short ways to look up its layers, the tile at a cell
 * and the properties of a tile. A test usually gets a gid from gidAt and either compares it with
 * BlockGID or passes it to gidProperty.
 */
#pragma once

#include <string>

#include <box2d/box2d.h>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/startup/StartupFixture.h"
#include "kit/KITContentError.h"

// A level built from one of the maps of tests/data/game/level (32-point tiles, 32 points per metre),
// held by the test.
class LevelWorldTest : public LevelBuildTest {
 protected:
  void SetUp() override {
    // Set before the base set-up so that whatever is built there already uses this scale.
    GameEngine::kPixelsPerMeter = 32;
    LevelBuildTest::SetUp();
  }

  std::filesystem::path contentRoot() const override { return rptest::testData("game/level"); }

  rp::TMXLayer& layer(const std::string& name) const {
    rp::TMXLayer* found = level_->getTileMap()->layerNamed(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }

  std::uint32_t gidAt(const std::string& name, int column, int row, std::uint32_t* flags = nullptr) const {
    return layer(name).tileGIDAt({static_cast<float>(column), static_cast<float>(row)}, flags);
  }

  std::string gidProperty(std::uint32_t gid, const std::string& key) const {
    const rp::Dictionary* properties = level_->getTileMap()->propertiesForGID(gid);
    const auto* value = properties ? properties->objectForKeyAs<rp::String>(key) : nullptr;
    // A marker instead of empty text, so a property that is missing differs from one that is
    // present but empty.
    return value ? value->getText() : "<absent>";
  }

};

// GIDs of tests/data/game/level/art/tiles/blocks.tsx.
enum BlockGID : std::uint32_t {
  kPlain = 1,
  kTriangle = 2,
  kWall = 3,
  kDestructible = 4,
  kPickup = 5,
  kTerrain = 6,
  kTerminal = 7,
  kDeath = 8,
};
