#pragma once

#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "Game/Player.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "game/LevelFixture.h"

// A level of tests/data/game/sports (32-point tiles and metres, a 480 × 320 window, the frame
// clock), each of one sport on two rows of ground: "cycle" (a wall three tiles high at tile 30),
// "fly", "pilot", "shoot" (walls at tiles 2 and 40, a feather at tile 20) and "hoops" (a flier
// and posts of 96, 80 and 64 points). The Flier profile, which the Pilot shares, sets "runSpeed"
// 5, "flyPower" 4.5, "maxVelocityY" 7, "accurateCollision" and "doPitch"; shots have the
// "Projectile" profile, which starts them 64 points above the feet of the tiny test sprites.
class SportFixture : public LevelFixture {
 protected:
  static constexpr float kPixelsPerMetre = 32;

  // `root` as LevelFixture takes it: under tests/data, or an absolute path.
  explicit SportFixture(std::string root = "game/sports") : LevelFixture(std::move(root)) {}

  void SetUp() override {
    LevelFixture::SetUp();
    rp::Director::shared()->setDesignResolutionSize(480, 320, rp::ResolutionPolicy::kShowAll);
  }

  float gravity() const { return level_->getWorld()->GetGravity().y; }

  // The details of the level's events of `kind`, in order.
  std::vector<std::string> eventsOf(LevelEvents::Kind kind) const {
    std::vector<std::string> details;
    for (const auto& event : level_->getEvents().getEvents()) {
      if (event.kind == kind) details.push_back(event.detail);
    }
    return details;
  }

  // The level's objects of class T, in child order.
  template <typename T>
  std::vector<T*> objectsOf() const {
    std::vector<T*> found;
    for (LevelObject* object : objects(*level_)) {
      if (auto* typed = dynamic_cast<T*>(object)) found.push_back(typed);
    }
    return found;
  }
};
