#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFixture.h"

namespace actionstest {

// A fresh director with a running scene; `node` runs in it.
class ActionsFixture : public scenetest::SceneFixture {
 protected:
  static constexpr float kStep = 1 / 60.0f;

  void SetUp() override {
    SceneFixture::SetUp();
    scene_ = runNewScene();
    node_ = rp::Node::create();
    scene_->addChild(node_);
  }

  // Runs frames and returns the 1-based number of the frame in which `condition` first held, or 0.
  template <class Condition>
  static int framesUntil(Condition condition, int limit, float dt = kStep) {
    for (int frame = 1; frame <= limit; ++frame) {
      director()->mainLoop(dt);
      if (condition()) return frame;
    }
    return 0;
  }

  rp::Scene* scene_ = nullptr;
  rp::Node* node_ = nullptr;
};

}  // namespace actionstest
