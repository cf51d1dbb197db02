#include <set>
#include <string>

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace {

// The flow content's "field" (level 1, Run) is loaded; "track" is level 2 (Cycle); "chime" is a
// Ski map outside the catalogue whose player's profile names three sounds.
class LevelLayerProgressTest : public FlowFixture {
 protected:
  void TearDown() override {
    LevelLayer::setMapOverride("");
    FlowFixture::TearDown();
  }
};

// The host's menu may set the current level while a level is played; the result belongs to the
// level that was loaded.
TEST_F(LevelLayerProgressTest, AMenuChoiceDuringPlayChangesNeitherTheLevelWonNorTheLevelReplayed) {
  ASSERT_EQ(layer_->getLoadedLevelName(), "field");
  LevelLayer::setCurrentLevel(2);

  layer_->getLevel()->completeLevel(false);
  layer_->getLevel()->onCompleteTap();
  ASSERT_NE(layer_->getLevel(), nullptr);
  EXPECT_EQ(layer_->getLevel()->getSport(), kSportRun) << "the replay tap loads field again, not track";
  EXPECT_EQ(layer_->getLoadedLevelName(), "field");

  layer_->getLevel()->completeLevel(true);
  EXPECT_EQ(stored("field"), "complete");
  EXPECT_EQ(stored("track"), "<none>");
  EXPECT_EQ(stored("currentLevel"), "track") << "the menu's choice stays for the next start";
}

TEST_F(LevelLayerProgressTest, AMapPlayedByFileRecordsNoCatalogueProgress) {
  LevelLayer::setMapOverride("levels/chime.tmx");
  layer_->loadLevel("");
  ASSERT_EQ(layer_->getLevel()->getSport(), kSportSki);
  EXPECT_EQ(layer_->getLoadedLevelName(), "");

  layer_->getLevel()->completeLevel(true);
  EXPECT_EQ(stored("field"), "<none>") << "level 1 lent its assets, not its progress";
  EXPECT_EQ(stored("version"), "<none>");
  EXPECT_EQ(LevelLayer::getMaxLevel(), 0);
  EXPECT_EQ(stored("lastResult"), "success");

  layer_->getLevel()->onCompleteTap();
  EXPECT_EQ(layer_->getLevel(), nullptr) << "a success leaves to the menu";
}

// Entering plays every sound of the new level's objects once while nothing can be heard, then stops
// them and gives the effects their volume back.
TEST_F(LevelLayerProgressTest, EnteringALevelWarmsUpItsObjectsSoundsSilently) {
  layer_->unloadLevel();
  LevelLayer::setMapOverride("levels/chime.tmx");
  audio().clear();
  audio().setEffectsVolume(0.8f);

  layer_->enter();
  ASSERT_NE(layer_->getLevel(), nullptr);
  std::set<std::string> warmed;
  for (const auto& effect : audio().playedEffects()) {
    EXPECT_EQ(effect.volume, 0) << effect.file;
    warmed.insert(effect.file);
  }
  EXPECT_EQ(warmed, (std::set<std::string>{"sounds/jump.wav", "sounds/land1.wav", "sounds/land2.wav"}));
  EXPECT_GE(audio().stopAllEffectsCount(), 1);
  EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.8f);
}

}  // namespace
