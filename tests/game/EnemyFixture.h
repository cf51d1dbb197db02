#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "Game/AI.h"
#include "Game/GameEngine.h"
#include "Game/Grenade.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "Game/Player.h"
#include "Game/Projectile.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "game/LevelFixture.h"
#include "game/LevelProbe.h"
#include "kit/KITProfile.h"

// A level of tests/data/game/enemies (32-point tiles, 32 points per metre, sport "Run") or of another
// content root on the frame clock, with the random numbers seeded.
class EnemyFixture : public LevelFixture {
 protected:
  explicit EnemyFixture(std::string root = "game/enemies") : LevelFixture(std::move(root)) {}

  void SetUp() override {
    LevelFixture::SetUp();
    srand48(1);
    // Enemies and cannon balls would end the level by killing the player.
    LevelLayer::kIsGod = true;
    rp::Director::shared()->runWithScene(scene_.get());
  }

  void TearDown() override {
    if (level_) scene_->removeChild(level_.get(), true);
    LevelFixture::TearDown();
    LevelLayer::kIsGod = savedGod_;
  }

  // The map `name` of the content, replacing the level the test holds, in the running scene, where
  // its nodes run their actions. Its first update takes no physics step (the accumulator holds
  // exactly one step's time and needs more); it is made here, so that from then on every frame is
  // one step and one object pass.
  Level& open(const std::string& name) {
    if (level_) {
      scene_->removeChild(level_.get(), true);
      level_.reset();
    }
    scene_->addChild(&load(name));
    level_->update(kFrame);
    return *level_;
  }

  // The first touch of the level, taken by the player while the finger is down, which starts it;
  // the test profile's "runSpeed" keeps a started runner in its place.
  void startPlayer() {
    level_->onTouchBegan({100, 100});
    frames(1);
    level_->onTouchEnded({100, 100});
  }

  // Frames as the running game has them: the level's update, then the actions of every node.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      level_->update(kFrame);
      rp::Director::shared()->getActionManager()->update(kFrame);
    }
  }

  // The level objects of that class in the object layer, in child order.
  template <class T>
  std::vector<T*> objectsOf() const {
    std::vector<T*> found;
    for (const auto& child : level_->getObjectLayer()->getChildren()) {
      if (auto* object = dynamic_cast<T*>(child.get())) found.push_back(object);
    }
    return found;
  }

  template <class T>
  T* first() const {
    const std::vector<T*> found = objectsOf<T>();
    return found.empty() ? nullptr : found.front();
  }

  bool inLevel(const LevelObject* object) const {
    for (const auto& child : level_->getObjectLayer()->getChildren()) {
      if (child.get() == object) return true;
    }
    return false;
  }

  // Moves the player's body and node to `position` (points).
  void placePlayer(rp::Point position) const {
    Player* player = level_->getPlayer();
    const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
    player->getBody()->SetTransform(b2Vec2(position.x / pixelsPerMeter, position.y / pixelsPerMeter), 0);
    player->updateBody();
  }

  // Makes `player` the one the level's objects and camera follow.
  void usePlayer(Player* player) const { LevelProbe::setPlayer(*level_, player); }

  // A map object of `type` with the properties given as key/value pairs, made by the level.
  LevelObject* createFromMap(const std::string& type, const std::vector<std::pair<std::string, std::string>>& pairs) {
    rp::Dictionary* properties = rp::Dictionary::create();
    for (const auto& [key, value] : pairs) properties->setObject(rp::String::create(value), key);
    return level_->createObject(type, properties);
  }

  // How many effects of that file the game has played.
  int played(const std::string& file) {
    int count = 0;
    for (const auto& effect : audio().playedEffects()) count += effect.file == file ? 1 : 0;
    return count;
  }

 private:
  bool savedGod_ = LevelLayer::kIsGod;
  rp::RefPtr<rp::Scene> scene_ = rp::Scene::create();
};

// An attacker that stands still where it is put, without body or profile.
class Gunner : public LevelObject {
 public:
  explicit Gunner(rp::Point position) { setPosition(position); }

  const char* className() const override { return ""; }
  void addBodyToWorld(b2World*) override {}
  void addFixturesToBody() override {}
};

// A solid box of one tile without a node tag or profile.
class Crate : public LevelObject {
 public:
  explicit Crate(rp::Point position) { setPosition(position); }

  const char* className() const override { return ""; }
  void addFixturesToBody() override { addRectangularFixtureToBody(0.5f, 0.5f); }
};
