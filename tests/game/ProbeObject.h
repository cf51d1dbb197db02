/*
 * Counts and logs the calls made on an object, so that a test can check afterwards which ones came
 * and in what order. Probes that share a journal interleave their entries there, each as name and
 * event, for example "probe:update".
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Game/LevelObject.h"

// A level object that records what the level asks of it.
class ProbeObject : public LevelObject {
 public:
  // The journal is borrowed and must outlive the probe; null turns logging off while the counters
  // go on.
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
