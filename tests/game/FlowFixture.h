#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "StartupFixture.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/LabelBMFont.h"

// The game layer in the running game scene with the first level, "field", of tests/data/game/flow
// loaded: a 480 x 320 window, the app profile's "version" 7 and "exitOnFailCount" 3, and a small
// font under the default font's name. The frame clock steps the fades and the labels.
class FlowFixture : public StartupFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    StartupFixture::SetUp();
    useRoot(rptest::testData("game/flow"));
    rp::BMFontConfiguration::purgeCachedData();
    layer_ = runGameScene();
    layer_->loadLevel("");
  }

  void TearDown() override {
    StartupFixture::TearDown();
    rp::BMFontConfiguration::purgeCachedData();
  }

  static void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) rp::Director::shared()->mainLoop(kFrame);
  }

  rp::Node* overlay() const { return layer_->getChildByTag(LevelLayer::kFadeLayerTag); }

  // The overlay's labels in the order they were added.
  std::vector<rp::LabelBMFont*> labels() const {
    std::vector<rp::LabelBMFont*> found;
    if (rp::Node* node = overlay()) {
      for (const auto& child : node->getChildren()) {
        if (auto* label = dynamic_cast<rp::LabelBMFont*>(child.get())) found.push_back(label);
      }
    }
    return found;
  }

  static std::string stored(const std::string& key) {
    return rp::SettingsStore::shared().getStringForKey(key, "<none>");
  }

  // Touches as the host sends them: view coordinates, here the design points with y flipped.
  static rp::Director::TouchPoint at(int id, float x, float y) { return {id, x, 320 - y}; }

  LevelLayer* layer_ = nullptr;
};
