#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/Terrain/Island.h"
#include "Game/Terrain/Terrain.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "game/LevelFixture.h"

// A level built from one of the maps of tests/data/game/terrain (32-point tiles, 32 points per
// metre) on a 480 × 320 window, every map with the catalogue's hill texture "terrain/ground.jpg"
// (32 × 64 texels). The terrain friction goes back to what it was.
class TerrainFixture : public LevelFixture {
 protected:
  static constexpr float kWindowWidth = 480;

  // `root` is under tests/data unless absolute.
  explicit TerrainFixture(std::string root = "game/terrain") : LevelFixture(std::move(root)) {}

  void SetUp() override {
    LevelFixture::SetUp();
    rp::Director::shared()->setFrameSize(kWindowWidth, 320);
  }

  void TearDown() override {
    Terrain::setFriction(savedFriction_);
    LevelFixture::TearDown();
  }

  // An island of `level` over `points`, not part of any terrain; it must go before the level.
  static rp::RefPtr<Island> islandOf(Level& level, const std::vector<rp::Point>& points, bool dynamic = true,
                                     const char* texture = nullptr) {
    auto island = rp::RefPtr<Island>::adopt(new Island(&level, texture));
    island->setIsDynamic(dynamic);
    island->Init(points.data(), static_cast<int>(points.size()));
    return island;
  }

  static std::vector<b2Fixture*> fixturesOf(b2Body* body) {
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      fixtures.push_back(fixture);
    }
    // Box2D lists a body's fixtures newest first; the curve's order is oldest first.
    return {fixtures.rbegin(), fixtures.rend()};
  }

  static int slopeOf(b2Fixture* fixture) {
    return static_cast<int>(static_cast<std::intptr_t>(fixture->GetUserData().pointer));
  }

 private:
  float savedFriction_ = Terrain::getFriction();
};
