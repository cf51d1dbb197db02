#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "Game/LevelObject.h"
#include "Game/Player.h"
#include "engine/base/Clock.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/scene/Layer.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/StartupFixture.h"
#include "kit/KITContentError.h"
#include "support/TestSupport.h"

// A level made as the game layer makes it, from a map of a content root under tests/data (by
// default game/level: 32-point tiles, 32 points per metre), held by the test. The frame clock runs,
// so that touch and completion times are the test's to set.
class LevelFixture : public StartupFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  explicit LevelFixture(std::string root = "game/level") : root_(std::move(root)) {}

  void SetUp() override {
    rp::Clock::useFrameClock(1000);
    GameEngine::kPixelsPerMeter = 32;
    StartupFixture::SetUp();
    // The game layer reads its app profile from here, so it is set before the layer is made.
    useRoot(rptest::testData(root_));
    LevelLayer::Instance();
  }

  void TearDown() override {
    level_.reset();
    StartupFixture::TearDown();
    rp::Clock::useRealTime();
  }

  Level& load(const std::string& map) {
    level_ = rp::RefPtr<Level>::adopt(new Level(("levels/" + map + ".tmx").c_str()));
    return *level_;
  }

  // The loaded map's player.
  Player& play(const std::string& map) {
    Level& level = load(map);
    EXPECT_NE(level.getPlayer(), nullptr);
    return *level.getPlayer();
  }

  // Frames as the scheduler runs them: the clock moves on, then the level updates.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      rp::Clock::advance(kFrame);
      level_->update(kFrame);
    }
  }

  // A touch held for two frames: a level's very first frame may run no physics step, and so no
  // player update that could take it.
  void tap(rp::Point point = rp::Point(240, 160)) {
    level_->onTouchBegan(point);
    run(2);
    level_->onTouchEnded(point);
  }

  // The body at (x, y) in points (32 to the metre), at rest and awake: a body that fell asleep
  // standing would not feel what it is put onto.
  static void placeAt(Player& player, float x, float y) {
    player.getBody()->SetTransform(b2Vec2(x / 32, y / 32), 0);
    player.getBody()->SetLinearVelocity(b2Vec2(0, 0));
    player.getBody()->SetAwake(true);
  }

  // The message the content assertion stops construction with, after the map's path that the level
  // names it by; "" when construction does not stop.
  static std::string failureOf(const std::string& map) {
    const std::string prefix = "levels/" + map + ".tmx: ";
    try {
      rp::RefPtr<Level>::adopt(new Level(("levels/" + map + ".tmx").c_str()));
    } catch (const KITContentError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
      return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
    }
    return "";
  }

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
    return value ? value->getText() : "<absent>";
  }

  // The level objects of the object layer, in child order.
  static std::vector<LevelObject*> objects(const Level& level) {
    std::vector<LevelObject*> found;
    for (const auto& child : level.getObjectLayer()->getChildren()) {
      if (auto* object = dynamic_cast<LevelObject*>(child.get())) found.push_back(object);
    }
    return found;
  }

  rp::RefPtr<Level> level_;

 private:
  std::string root_;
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
