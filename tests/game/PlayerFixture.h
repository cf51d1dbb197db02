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
// block at tiles 48 and 49, a feather and a star out of reach), "jump" (Jump) and "ski" (Ski, the
// plain player, whose profile sets "boostForce" to 5).
class PlayerFixture : public LevelFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;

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
  // player update that could take the touch.
  void tap(rp::Point point) {
    level_->onTouchBegan(point);
    run(2);
    level_->onTouchEnded(point);
  }

  // The first tap, then frames until the player stands on the ground.
  void startOnTheGround(Player& player) {
    tap(rp::Point(240, 160));
    for (int i = 0; i < 120 && !player.canJump(); ++i) run(1);
    ASSERT_TRUE(player.canJump());
  }

  void placeAt(Player& player, float x, float y) {
    player.getBody()->SetTransform(b2Vec2(x / 32, y / 32), 0);
    player.getBody()->SetLinearVelocity(b2Vec2(0, 0));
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
