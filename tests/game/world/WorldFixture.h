#pragma once

#include <string>
#include <vector>

#include "Game/LevelObject.h"
#include "engine/base/Clock.h"
#include "game/level/LevelFixture.h"

// A level of tests/data/game/level on the frame clock, so that touch and completion times are the
// test's to set.
class WorldTest : public LevelWorldTest {
 protected:
  void SetUp() override {
    rp::Clock::useFrameClock(1000);
    LevelWorldTest::SetUp();
  }

  void TearDown() override {
    LevelWorldTest::TearDown();
    rp::Clock::useRealTime();
  }

  // The level objects of the object layer, in child order.
  static std::vector<LevelObject*> objects(const Level& level) {
    std::vector<LevelObject*> found;
    for (const auto& child : level.getObjectLayer()->getChildren()) {
      if (auto* object = dynamic_cast<LevelObject*>(child.get())) found.push_back(object);
    }
    return found;
  }
};

// A level object that records what the level asks of it.
class ProbeObject : public LevelObject {
 public:
  explicit ProbeObject(std::vector<std::string>* journal = nullptr, std::string name = "probe")
      : journal(journal), name(std::move(name)) {}

  const char* className() const override { return ""; }
  void update(float dt) override {
    ++updates;
    lastDt = dt;
    note("update");
  }
  void updateBody() override {
    ++bodyUpdates;
    LevelObject::updateBody();
  }
  void beginContact(LevelObject* other, b2Contact*) override {
    contactsFrom.push_back(other);
    note("contact");
  }
  void onLevelComplete(bool success) override {
    completions.push_back(success);
    note("complete");
  }

  std::vector<std::string>* journal;
  std::string name;
  int updates = 0;
  int bodyUpdates = 0;
  float lastDt = 0;
  std::vector<LevelObject*> contactsFrom;
  std::vector<bool> completions;

 private:
  void note(const std::string& what) {
    if (journal) journal->push_back(name + ":" + what);
  }
};
