#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace scenetest {

// Every test starts from a fresh director and leaves it clean, so nothing leaks between tests.
class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override { rp::Director::shared()->reset(); }
  void TearDown() override { rp::Director::shared()->reset(); }

  static rp::Director* director() { return rp::Director::shared(); }
  static rp::Scene* runNewScene() {
    rp::Scene* scene = rp::Scene::create();
    director()->runWithScene(scene);
    return scene;
  }
  static void frames(int count, float dt = 1 / 60.0f) {
    for (int i = 0; i < count; ++i) director()->mainLoop(dt);
  }
};

// Appends what happens to a shared journal, so tests can check order across nodes.
using Journal = std::vector<std::string>;

}  // namespace scenetest
