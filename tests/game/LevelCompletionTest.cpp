/*
 * Completes, scores, touches, pauses and scrolls the level that the game layer holds, and checks
 * the level's state and the settings it writes. Time comes from a frame clock that a test can move
 * by hand, which places a touch exactly before or after the half second that follows completion.
 * The camera tests change an input, set the camera up or load the level again, and then read the
 * resulting range or offset.
 */
#include <string>

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "Game/Player.h"
#include "LevelProbe.h"
#include "engine/base/Clock.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/scene/Layer.h"
#include "kit/KITProfile.h"

namespace {

// A level object that counts the end-of-level news it gets.
class Witness : public LevelObject {
 public:
  const char* className() const override { return ""; }
  // Adds one letter for each call, so a second call would show as "SS" or "SF".
  void onLevelComplete(bool success) override { told += success ? "S" : "F"; }
  std::string told;
};

class LevelCompletionTest : public FlowFixture {
 protected:
  void SetUp() override {
    // Set before the fixture makes the level, so that the level starts on the test's time.
    // TearDown gives the real clock back last, as the choice of clock is shared by the whole
    // process.
    rp::Clock::useFrameClock(500);
    FlowFixture::SetUp();
    level_ = layer_->getLevel();
  }

  void TearDown() override {
    FlowFixture::TearDown();
    rp::Clock::useRealTime();
  }

  Witness* addWitness() {
    auto* witness = new Witness();
    level_->addObject(witness, nullptr);
    level_->addAndRemoveObjects();
    return witness;
  }

  Level* level_ = nullptr;
};

TEST_F(LevelCompletionTest, TheFirstCompletionDecidesAndIsRecorded) {
  Witness* witness = addWitness();
  LevelProbe::setScore(*level_, 4);
  level_->completeLevel(true);
  level_->completeLevel(false);
  EXPECT_TRUE(level_->getIsComplete());
  EXPECT_TRUE(level_->getIsCompleteSuccess());
  EXPECT_EQ(witness->told, "S");
  EXPECT_EQ(stored("lastResult"), "success");
  EXPECT_EQ(rp::SettingsStore::shared().getIntegerForKey("lastScore", -1), 4);
  EXPECT_EQ(rp::SettingsStore::shared().getIntegerForKey("treeCount", -1), 0);
  EXPECT_EQ(level_->getScoreLabel(), nullptr) << "the score label goes with completion";
}

TEST_F(LevelCompletionTest, ScoringCountsPlaysAndKeepsTheBest) {
  rp::SettingsStore::shared().setIntegerForKey("maxScore", 2);
  // The total is compared, not the single gain: 1 does not beat the stored 2, but 1 + 2 = 3 does
  // and is stored.
  level_->onScore(1);
  EXPECT_EQ(rp::SettingsStore::shared().getIntegerForKey("maxScore", -1), 2) << "not yet better";
  level_->onScore(2);
  EXPECT_EQ(level_->getScore(), 3);
  EXPECT_EQ(rp::SettingsStore::shared().getIntegerForKey("maxScore", -1), 3);
  ASSERT_NE(level_->getScoreLabel(), nullptr);
  EXPECT_EQ(level_->getScoreLabel()->getString(), "3");
  EXPECT_EQ(level_->getScoreLabel()->getZOrder(), 999);
  EXPECT_EQ(audio().playedEffects().back().file, Level::kScoreSfx);

  level_->completeLevel(false);
  level_->onScore(5);
  EXPECT_EQ(level_->getScore(), 8) << "points after the end still count";
  EXPECT_EQ(level_->getScoreLabel(), nullptr) << "but no label comes back";
}

TEST_F(LevelCompletionTest, AfterCompletionOnlyALateTouchLeavesTheLevel) {
  level_->completeLevel(false);
  level_->onTouchBegan({100, 100});
  rp::Clock::advance(0.3);
  level_->onTouchEnded({100, 100});
  // It is now 0.6 s after completion, but the touch ended at 0.3 s, so the update must not act on
  // it. The next touch begins at 0.6 s and is taken.
  rp::Clock::advance(0.3);
  level_->update(FlowFixture::kFrame);
  EXPECT_EQ(layer_->getLevel(), level_) << "that touch ended before the half second was over";

  level_->onTouchBegan({100, 100});
  level_->update(FlowFixture::kFrame);
  ASSERT_NE(layer_->getLevel(), nullptr);
  EXPECT_NE(layer_->getLevel(), level_) << "a failure without the exit replays the level";
  EXPECT_FALSE(layer_->getLevel()->getIsComplete());
}

TEST_F(LevelCompletionTest, APausedLevelRunsNoPhysics) {
  Player* player = level_->getPlayer();
  ASSERT_NE(player, nullptr);
  level_->pause(true);
  // A copy, because GetPosition returns a reference to the body's own position, which would follow
  // a move.
  const b2Vec2 before = player->getBody()->GetPosition();
  for (int frame = 0; frame < 10; ++frame) level_->update(FlowFixture::kFrame);
  EXPECT_EQ(player->getBody()->GetPosition(), before);
}

TEST_F(LevelCompletionTest, APickupLeavesWithItsTile) {
  rp::Dictionary* properties = rp::Dictionary::create();
  properties->setObject(rp::String::create("coin"), "pickup");
  properties->setObject(rp::String::create("1"), "tileX");
  properties->setObject(rp::String::create("2"), "tileY");
  LevelObject* coin = level_->createObject("", properties);
  level_->addAndRemoveObjects();
  // "field" has no pickups layer: the object goes all the same.
  level_->onPickup(coin);
  // The pickup only marks the object for removal; it still exists here and can be asked.
  EXPECT_TRUE(coin->getRemoveOnUpdate());
}

TEST_F(LevelCompletionTest, TiltReachesThePlayer) {
  struct TiltProbe : Player {
    void didAccelerate(float x) override { tilt = x; }
    float tilt = 0;
  };
  auto* probe = new TiltProbe();
  level_->addObject(probe, nullptr);
  level_->addAndRemoveObjects();
  LevelProbe::setPlayer(*level_, probe);
  layer_->didAccelerate(rp::Acceleration{0.25, 0.5, 0.75, 0});
  EXPECT_FLOAT_EQ(probe->tilt, 0.25f);
}

TEST_F(LevelCompletionTest, TheCameraRangeFollowsTheMapPropertiesAndTheAppProfile) {
  struct Case {
    const char* key;
    const char* value;
    float leadX;
    float leadY;
  };
  const float scale = layer_->getScale();
  // The lead in x is held between 0 and 0.5, and the one in y to no less than -0.5: 0.8 becomes
  // 0.5, -0.2 becomes 0 and -0.9 becomes -0.5, while 0.1 passes unchanged. The axis without a
  // property keeps its usual 0.3 or 0.2.
  for (const Case& c : {Case{"playerOffsetX", "0.8", 0.5f, 0.2f}, Case{"playerOffsetX", "-0.2", 0.0f, 0.2f},
                        Case{"playerOffsetY", "-0.9", 0.3f, -0.5f}, Case{"playerOffsetY", "0.1", 0.3f, 0.1f}}) {
    // The offsets are static and outlive a level, so each case starts from -1 again, and the
    // test's last line leaves the same for later tests.
    Level::sPlayerOffsetX = Level::sPlayerOffsetY = -1;
    layer_->getAppProfile()->attributes->setObject(rp::String::create(c.value), c.key);
    layer_->loadLevel("");
    // Taken out as soon as the level is loaded, or the next case would find this value beside its
    // own.
    layer_->getAppProfile()->attributes->removeObjectForKey(c.key);
    EXPECT_NEAR(layer_->getLevel()->getPlayerOffset().x * scale, c.leadX, 1e-5) << c.key << " " << c.value;
    EXPECT_NEAR(layer_->getLevel()->getPlayerOffset().y * scale, c.leadY, 1e-5) << c.key << " " << c.value;
  }
  Level::sPlayerOffsetX = Level::sPlayerOffsetY = -1;
}

TEST_F(LevelCompletionTest, ASmallLevelDoesNotScrollAndItsViewShowsItsCorner) {
  level_->setupCamera();
  EXPECT_EQ(level_->getCameraMax(), level_->getCameraMin()) << "the map is smaller than the window both ways";
  level_->updateCameraPos();
  // The view shift cancels the game layer's centring, so the level's corner sits at the window's.
  const float scale = layer_->getScale();
  EXPECT_NEAR(level_->getCameraPosition().x * scale, layer_->getPositionX(), 1e-3);
  EXPECT_NEAR(level_->getCameraPosition().y * scale, layer_->getPositionY(), 1e-3);
  rp::Point min;
  rp::Point max;
  level_->getViewWindow(min, max);
  EXPECT_NEAR(max.x - min.x, 480 / scale, 1e-3);
  EXPECT_FALSE(level_->crossFade()) << "no second background";
}

// The camera is set up again after each group of changes. A bottom border of one tile lifts the
// lowest camera position by 16 points, and the fixed camera then closes the vertical range
// although the level is still endless.
TEST_F(LevelCompletionTest, EndlessAndFixedCamerasAndBordersShapeTheRange) {
  const rp::Point min = level_->getCameraMin();
  LevelProbe::setEndless(*level_, true);
  LevelProbe::setBorderBottom(*level_, 1);
  level_->setupCamera();
  EXPECT_EQ(level_->getCameraMax().x, std::numeric_limits<float>::max());
  EXPECT_FLOAT_EQ(level_->getCameraMin().y, min.y + 16) << "one 16-point tile";
  LevelProbe::setFixedCamera(*level_, true);
  level_->setupCamera();
  EXPECT_EQ(level_->getCameraMax().y, level_->getCameraMin().y);
}

}  // namespace
