#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Game/GameEngine.h"
#include "Game/Grenade.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "Game/Obstacle.h"
#include "Game/Player.h"
#include "Game/Projectile.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/GraphicsHooks.h"
#include "engine/sprites/TextureCache.h"
#include "kit/KITApp.h"
#include "kit/KITContentError.h"
#include "kit/KITProfile.h"
#include "support/Restored.h"
#include "support/TestSupport.h"

// A fresh process as far as the game can tell: the director, the game layer, the screen constants,
// the graphics hooks, a recording audio backend, the tiny content of tests/data/game/startup (or
// `root`) and an empty settings store. Everything goes back afterwards, the application included,
// and so do the profiles and the values the game keeps for the whole process once a profile or the
// launch set them, so that no test sees another's content root.
class StartupFixture : public testing::Test {
 protected:
  void SetUp() override { useRoot(rptest::testData("game/startup")); }

  void TearDown() override {
    delete KITApp::sharedApp();
    KITApp::launchTime = 0;
    rp::Director::shared()->reset();
    LevelLayer::resetForTesting();
    rp::AutoreleasePool::shared().drain();
    rp::TextureCache::shared().removeAllTextures();
    rp::GraphicsHooks::clear();
    rp::AudioEngine::setBackend(std::move(savedBackend_));
    rp::SettingsStore::shared().close();
    rp::SettingsStore::shared().setDataDirectory("");
    rp::FileUtils::shared().setRootDirectory(savedRoot_);
    rp::FileUtils::shared().setResourceDirectory(savedResources_);
    GameEngine::kTargetScreenSize = savedTarget_;
    GameEngine::kResolutionScale = savedResolution_;
    GameEngine::kPixelsPerMeter = savedPixelsPerMeter_;
    KITProfile::removeAllProfiles();
  }

  void useRoot(const std::filesystem::path& root) {
    rp::Director::shared()->reset();
    rp::FileUtils::shared().setRootDirectory(root.string());
    rp::FileUtils::shared().setResourceDirectory("art");
    rp::SettingsStore::shared().setDataDirectory(data_.path().string());
  }

  // The game layer as launch leaves it: in the running game scene.
  static LevelLayer* runGameScene() {
    KITApp::runScene(LevelLayer::scene());
    return LevelLayer::Instance();
  }

  rp::RecordingAudioBackend& audio() { return *audio_; }

  rptest::TempDir data_;

 private:
  std::unique_ptr<rp::RecordingAudioBackend> makeAudio() {
    auto fresh = std::make_unique<rp::RecordingAudioBackend>();
    audio_ = fresh.get();
    return fresh;
  }

  // Values a profile, the app profile or the app's launch writes for the rest of the process, put
  // back when the fixture goes, after its TearDown.
  struct ProcessStatics {
    rptest::Restored<float> playerWidth{Player::kPlayerWidth};
    rptest::Restored<float> boostForce{Player::kBoostForce};
    rptest::Restored<float> gravityRatio{Grenade::sGravityRatio};
    rptest::Restored<decltype(Projectile::kRadius)> radius{Projectile::kRadius};
    rptest::Restored<decltype(Projectile::kFirePos)> firePos{Projectile::kFirePos};
    rptest::Restored<decltype(Projectile::kSfxMiss)> sfxMiss{Projectile::kSfxMiss};
    rptest::Restored<std::int32_t> obstacleSpacing{Level::kObstacleSpacing};
    rptest::Restored<float> playerOffsetX{Level::sPlayerOffsetX};
    rptest::Restored<float> playerOffsetY{Level::sPlayerOffsetY};
    rptest::Restored<int> unitSize{Obstacle::sUnitSize};
    rptest::Restored<int> opening{Obstacle::sOpening};
    rptest::Restored<int> treeClearCount{Obstacle::sTreeClearCount};
    rptest::Restored<bool> hd{KITApp::hd};
    rptest::Restored<bool> iPad{KITApp::iPad};
    rptest::Restored<bool> doubleHD{KITApp::doubleHD};
    rptest::Restored<bool> retinaEnabled{KITApp::retinaEnabled};
    rptest::Restored<float> scaleFactor{KITApp::scaleFactor};
    rptest::Restored<float> longSidePixels{KITApp::longSidePixels};
    rptest::Restored<float> longSidePoints{KITApp::longSidePoints};
  };

  rp::RecordingAudioBackend* audio_ = nullptr;
  std::unique_ptr<rp::AudioBackend> savedBackend_ = rp::AudioEngine::setBackend(makeAudio());
  std::string savedRoot_ = rp::FileUtils::shared().getRootDirectory();
  std::string savedResources_ = rp::FileUtils::shared().getResourceDirectory();
  rp::Size savedTarget_ = GameEngine::kTargetScreenSize;
  rp::Size savedResolution_ = GameEngine::kResolutionScale;
  float savedPixelsPerMeter_ = GameEngine::kPixelsPerMeter;
  ProcessStatics savedStatics_;
};
