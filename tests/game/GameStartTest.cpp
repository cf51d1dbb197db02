/*
 * Drives the game from its surface entry point down to a loaded level and checks the state left
 * behind. One group of tests calls GameEngine::initSurface once or twice: the first successful
 * call launches the application and enters the current level, a later one rebuilds graphics
 * resources and enters again if no level is loaded. The other group starts with the game scene
 * running and calls the layer directly. Both read results from shared singletons and from an audio
 * backend that records its calls, so the order of calls within a test matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "StartupFixture.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/GraphicsHooks.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "kit/KITContentError.h"

namespace {

using MusicCallKind = rp::RecordingAudioBackend::MusicCallKind;

// The level a map path was built from: its map's properties are enough to tell the fixtures apart.
std::string sportOf(const LevelLayer* layer) { return layer->getLevel() ? layer->getLevel()->getSportName() : "(none)"; }

class GameStartTest : public StartupFixture {
 protected:
  void TearDown() override {
    // The observer writes to steps_ through this, and the notification centre is shared by the
    // tests, so the observer has to go before the fixture does.
    rp::NotificationCenter::shared().removeAllObservers(this);
    StartupFixture::TearDown();
  }

  // What the surface entry's rebuild path did, in order.
  void installRecordingHooks() {
    // Both hooks and the observer append to one list, so a single comparison checks the order of
    // the steps as well as that each ran once.
    rp::GraphicsHooks::setRebuildResources([this] { steps_.push_back("rebuild"); });
    rp::GraphicsHooks::setResetDefaultState([this] { steps_.push_back("reset"); });
    rp::NotificationCenter::shared().addObserver(
        this, [this](rp::Ref*) { steps_.push_back("event"); }, "event_come_to_foreground");
  }

  std::vector<std::string> steps_;
};

TEST_F(GameStartTest, TheFirstSurfaceLaunchesTheGameAndEntersTheCurrentLevel) {
  GameEngine::initSurface(960, 640);

  ASSERT_NE(KITApp::sharedApp(), nullptr);
  LevelLayer* layer = LevelLayer::Instance();
  ASSERT_NE(layer->getLevel(), nullptr);
  EXPECT_EQ(layer->getLevel()->getParent(), layer);
  EXPECT_EQ(layer->getParent(), static_cast<rp::Node*>(rp::Director::shared()->getRunningScene()));
  EXPECT_EQ(sportOf(layer), "Run");
  EXPECT_TRUE(layer->isTouchEnabled());
  EXPECT_TRUE(layer->isKeypadEnabled());
  EXPECT_FALSE(layer->isAccelerometerEnabled());
  EXPECT_FALSE(rp::Director::shared()->isPaused());
}

TEST_F(GameStartTest, ALaterSurfaceRebuildsPostsTheEventAndKeepsTheLoadedLevel) {
  GameEngine::initSurface(960, 640);
  LevelLayer* layer = LevelLayer::Instance();
  const Level* first = layer->getLevel();
  KITApp* app = KITApp::sharedApp();
  // Recording starts after the launch, so the list holds only what the second surface does.
  installRecordingHooks();
  const std::size_t musicCalls = audio().musicCalls().size();

  GameEngine::initSurface(960, 640);

  EXPECT_EQ(steps_, (std::vector<std::string>{"rebuild", "event", "reset"}));
  EXPECT_EQ(KITApp::sharedApp(), app);
  // The same pointer means the level was kept rather than reloaded; the unchanged count of music
  // calls shows that nothing restarted the music either.
  EXPECT_EQ(layer->getLevel(), first);
  EXPECT_EQ(audio().musicCalls().size(), musicCalls);
}

TEST_F(GameStartTest, ALaterSurfaceAfterLeavingLoadsTheLevelAgain) {
  GameEngine::initSurface(960, 640);
  LevelLayer* layer = LevelLayer::Instance();
  layer->exit();
  EXPECT_EQ(layer->getLevel(), nullptr);
  EXPECT_TRUE(rp::Director::shared()->isPaused());

  GameEngine::initSurface(960, 640);

  EXPECT_NE(layer->getLevel(), nullptr);
  EXPECT_FALSE(rp::Director::shared()->isPaused());
  // exit() had paused the music, so the last recorded call tells whether entering again really
  // undid that.
  EXPECT_EQ(audio().musicCalls().back().kind, MusicCallKind::kResume);
}

TEST_F(GameStartTest, AContentErrorLeavesTheGameEnterableAgain) {
  // Level 4 of this content fails to load, and the error passes out of initSurface to the caller.
  LevelLayer::setCurrentLevel(4);
  EXPECT_THROW(GameEngine::initSurface(480, 320), KITContentError);
  LevelLayer* layer = LevelLayer::Instance();
  EXPECT_EQ(layer->getLevel(), nullptr);

  // With no level left loaded, the next surface enters again and picks up the newly chosen level.
  LevelLayer::setCurrentLevel(2);
  GameEngine::initSurface(480, 320);

  EXPECT_EQ(sportOf(layer), "Shoot");
  EXPECT_TRUE(layer->isAccelerometerEnabled());
}

TEST_F(GameStartTest, AFailedLaunchLeavesNoApplicationAndLaunchesAgain) {
  rptest::TempDir empty;
  // An empty root has none of the files the launch reads. Since no application survives the
  // failure, the next initSurface is a first launch again.
  useRoot(empty.path());
  EXPECT_THROW(GameEngine::initSurface(960, 640), KITContentError);
  EXPECT_EQ(KITApp::sharedApp(), nullptr);

  useRoot(rptest::testData("game/startup"));
  GameEngine::initSurface(960, 640);

  ASSERT_NE(KITApp::sharedApp(), nullptr);
  EXPECT_NE(LevelLayer::Instance()->getLevel(), nullptr);
  // The target size stays at the design size although the surface is 960 x 640.
  EXPECT_EQ(GameEngine::getTargetScreenSize(), rp::Size(480, 320));
}

// Starts with the scene running but no level loaded, so a test that needs a level loads or enters
// one itself.
class LevelLayerTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    layer_ = runGameScene();
  }

  LevelLayer* layer_ = nullptr;
};

TEST_F(LevelLayerTest, TheAppMusicLoopsAtTheAppVolume) {
  layer_->loadLevel("music");
  ASSERT_FALSE(audio().musicCalls().empty());
  const auto& last = audio().musicCalls().back();
  EXPECT_EQ(last.kind, MusicCallKind::kPlay);
  EXPECT_EQ(last.file, "daytime.mp3");
  EXPECT_TRUE(last.loop);
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
}

TEST_F(LevelLayerTest, ZoomKeepsTheWindowCentreInPlace) {
  layer_->setZoom(0.7f);
  EXPECT_FLOAT_EQ(layer_->getScale(), 0.7f);
  // Half the window times what the zoom takes away: 240 * (1 - 0.7) = 72 across and 160 * (1 -
  // 0.7) = 48 up.
  EXPECT_NEAR(layer_->getPosition().x, 72, 1e-4);
  EXPECT_NEAR(layer_->getPosition().y, 48, 1e-4);
}

TEST_F(LevelLayerTest, LoadingZoomsAndKeepsTheBackgroundCoveringTheScreen) {
  layer_->loadLevel("");
  ASSERT_NE(layer_->getLevel(), nullptr);
  EXPECT_FLOAT_EQ(layer_->getScale(), LevelLayer::getZoom());
  // The layer's scale multiplies the background's, so the division keeps the product at 10
  // whatever the zoom is.
  EXPECT_FLOAT_EQ(layer_->getLevel()->getBackground()->getScaleX(), 10 / LevelLayer::getZoom());
}

TEST_F(LevelLayerTest, EnterWithALevelLoadedChangesNothing) {
  layer_->enter();
  Level* level = layer_->getLevel();
  const std::size_t musicCalls = audio().musicCalls().size();
  // Entering an empty layer resumes the director, so a pause that survives the second enter()
  // shows it did no work.
  rp::Director::shared()->pause();

  layer_->enter();

  EXPECT_EQ(layer_->getLevel(), level);
  EXPECT_EQ(audio().musicCalls().size(), musicCalls);
  EXPECT_TRUE(rp::Director::shared()->isPaused());
}

TEST_F(LevelLayerTest, EnterRestoresTheEffectsVolumeAfterSilencingIt) {
  audio().setEffectsVolume(0.8f);
  layer_->enter();
  // The first 0.8 is the test's own call; enter() adds the 0 and then puts back the volume it
  // found.
  EXPECT_EQ(audio().effectsVolumeChanges(), (std::vector<float>{0.8f, 0, 0.8f}));
  EXPECT_GE(audio().stopAllEffectsCount(), 1);
}

TEST_F(LevelLayerTest, AnEmptyNameLoadsTheCurrentLevel) {
  LevelLayer::setCurrentLevel(2);
  layer_->loadLevel("");
  EXPECT_EQ(sportOf(layer_), "Shoot");
  // An unknown name does not fall back to the current level, which is still 2 here: it gives the
  // running level.
  layer_->loadLevel("nothing such");
  EXPECT_EQ(sportOf(layer_), "Run");
}

TEST_F(LevelLayerTest, LoadingClearsTheLastResult) {
  rp::SettingsStore::shared().setStringForKey("lastResult", "fail");
  layer_->loadLevel("");
  // The default differs from the expected value, so a key that was removed instead of overwritten
  // would fail here.
  EXPECT_EQ(rp::SettingsStore::shared().getStringForKey("lastResult", "(none)"), "");
}

TEST_F(LevelLayerTest, UnloadingSwitchesTheCallbacksOffAndDropsTheLevel) {
  layer_->loadLevel("shoot");
  EXPECT_TRUE(layer_->isAccelerometerEnabled());
  layer_->unloadLevel();
  EXPECT_EQ(layer_->getLevel(), nullptr);
  EXPECT_EQ(layer_->getChildren().size(), 0U);
  EXPECT_FALSE(layer_->isTouchEnabled());
  EXPECT_FALSE(layer_->isKeypadEnabled());
  EXPECT_FALSE(layer_->isAccelerometerEnabled());
}

TEST_F(LevelLayerTest, TheBackKeyLeavesAndAsksTheScreenToClose) {
  layer_->loadLevel("");
  rp::Director* director = rp::Director::shared();
  director->handleKeyBack();
  EXPECT_EQ(layer_->getLevel(), nullptr);
  EXPECT_TRUE(director->isPaused());
  EXPECT_EQ(audio().musicCalls().back().kind, MusicCallKind::kPause);
  EXPECT_TRUE(director->takeEndRequest());
}

TEST_F(LevelLayerTest, ExitWithoutALevelStillPausesTheDirectorAndTheMusic) {
  layer_->exit();
  EXPECT_TRUE(rp::Director::shared()->isPaused());
  ASSERT_FALSE(audio().musicCalls().empty());
  EXPECT_EQ(audio().musicCalls().back().kind, MusicCallKind::kPause);
  // Leaving must not be mistaken for finishing a level.
  EXPECT_FALSE(layer_->isLevelComplete());
}

}  // namespace
