#pragma once

#include <algorithm>
#include <array>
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
    savedStatics_.restore();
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

  // Values a profile, the app profile or the app's launch writes for the rest of the process.
  struct ProcessStatics {
    float playerWidth = Player::kPlayerWidth;
    float boostForce = Player::kBoostForce;
    float gravityRatio = Grenade::sGravityRatio;
    std::array<float, Projectile::kProjectileClasses> radius = std::to_array(Projectile::kRadius);
    std::array<rp::Point, Projectile::kProjectileClasses> firePos = std::to_array(Projectile::kFirePos);
    std::array<std::string, Projectile::kProjectileClasses> sfxMiss = std::to_array(Projectile::kSfxMiss);
    std::int32_t obstacleSpacing = Level::kObstacleSpacing;
    float playerOffsetX = Level::sPlayerOffsetX;
    float playerOffsetY = Level::sPlayerOffsetY;
    int unitSize = Obstacle::sUnitSize;
    int opening = Obstacle::sOpening;
    int treeClearCount = Obstacle::sTreeClearCount;
    bool hd = KITApp::hd;
    bool iPad = KITApp::iPad;
    bool doubleHD = KITApp::doubleHD;
    bool retinaEnabled = KITApp::retinaEnabled;
    float scaleFactor = KITApp::scaleFactor;
    float longSidePixels = KITApp::longSidePixels;
    float longSidePoints = KITApp::longSidePoints;

    void restore() const {
      Player::kPlayerWidth = playerWidth;
      Player::kBoostForce = boostForce;
      Grenade::sGravityRatio = gravityRatio;
      std::copy(radius.begin(), radius.end(), Projectile::kRadius);
      std::copy(firePos.begin(), firePos.end(), Projectile::kFirePos);
      std::copy(sfxMiss.begin(), sfxMiss.end(), Projectile::kSfxMiss);
      Level::kObstacleSpacing = obstacleSpacing;
      Level::sPlayerOffsetX = playerOffsetX;
      Level::sPlayerOffsetY = playerOffsetY;
      Obstacle::sUnitSize = unitSize;
      Obstacle::sOpening = opening;
      Obstacle::sTreeClearCount = treeClearCount;
      KITApp::hd = hd;
      KITApp::iPad = iPad;
      KITApp::doubleHD = doubleHD;
      KITApp::retinaEnabled = retinaEnabled;
      KITApp::scaleFactor = scaleFactor;
      KITApp::longSidePixels = longSidePixels;
      KITApp::longSidePoints = longSidePoints;
    }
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
