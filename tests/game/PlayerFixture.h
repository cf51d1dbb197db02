#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelObject.h"
#include "Game/Player.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "game/LevelFixture.h"

// A level of tests/data/game/player (32-point tiles and metres, a 480 × 320 window, the frame
// clock) whose player stands just above the ground: "track" (Run: a wall at tile 30, a deadly
// block at tiles 48 and 49, a feather and a star out of reach), "bed" (Run: a death area level
// with the floor at tiles 10 to 19, a star out of reach), "jump" (Jump) and "ski" (Ski, the plain
// player, whose profile sets "boostForce" to 5).
class PlayerFixture : public LevelFixture {
 protected:
  PlayerFixture() : LevelFixture("game/player") {}

  void SetUp() override {
    LevelFixture::SetUp();
    rp::Director::shared()->setDesignResolutionSize(480, 320, rp::ResolutionPolicy::kShowAll);
  }

  void TearDown() override {
    LevelFixture::TearDown();
    // The ski profile's "boostForce" stays for every later player of the process.
    Player::kBoostForce = 3.75f;
  }

  // The first tap, then frames until the player stands on the ground.
  void startOnTheGround(Player& player) {
    tap(rp::Point(240, 160));
    for (int i = 0; i < 120 && !player.canJump(); ++i) run(1);
    ASSERT_TRUE(player.canJump());
  }

  std::vector<LevelEvents::Kind> eventKinds() const {
    std::vector<LevelEvents::Kind> kinds;
    for (const LevelEvents::Event& event : level_->getEvents().getEvents()) kinds.push_back(event.kind);
    return kinds;
  }

  // How often the effect file was started.
  int played(const std::string& file) {
    const auto& effects = audio().playedEffects();
    return static_cast<int>(std::count_if(effects.begin(), effects.end(), [&](const auto& e) { return e.file == file; }));
  }

  LevelObject* pickupOfType(int type) const {
    for (const auto& child : level_->getObjectLayer()->getChildren()) {
      auto* object = dynamic_cast<LevelObject*>(child.get());
      if (object && object->getPickupType() == type) return object;
    }
    return nullptr;
  }
};
