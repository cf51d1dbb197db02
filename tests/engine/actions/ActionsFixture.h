#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace actionstest {

// A fresh director with a running scene; `node` runs in it.
class ActionsFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1 / 60.0f;

  void SetUp() override {
    rp::Director::shared()->reset();
    scene_ = rp::Scene::create();
    rp::Director::shared()->runWithScene(scene_);
    node_ = rp::Node::create();
    scene_->addChild(node_);
  }
  void TearDown() override { rp::Director::shared()->reset(); }

  // Runs frames and returns the 1-based number of the frame in which `condition` first held, or 0.
  template <class Condition>
  static int framesUntil(Condition condition, int limit, float dt = kStep) {
    for (int frame = 1; frame <= limit; ++frame) {
      rp::Director::shared()->mainLoop(dt);
      if (condition()) return frame;
    }
    return 0;
  }
  static void frames(int count, float dt = kStep) {
    for (int i = 0; i < count; ++i) rp::Director::shared()->mainLoop(dt);
  }

  rp::Scene* scene_ = nullptr;
  rp::Node* node_ = nullptr;
};

}  // namespace actionstest
