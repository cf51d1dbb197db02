#include <gtest/gtest.h>

#include "Game/Block.h"
#include "Game/LevelEvents.h"
#include "Game/Obstacle.h"
#include "Game/Player.h"
#include "Game/Target.h"
#include "LevelFixture.h"
#include "LevelProbe.h"
#include "ProbeObject.h"

namespace {

using WorldTest = LevelFixture;

struct Frame {
  const char* name;
  float dt;
  int steps;
  double left;
};

class LevelFixedStepTest : public LevelFixture, public testing::WithParamInterface<Frame> {};

TEST_P(LevelFixedStepTest, AFrameRunsWholeStepsAndKeepsTheRest) {
  const Frame& frame = GetParam();
  Level& level = load("layers");
  auto* probe = new ProbeObject();
  level.addObject(probe, nullptr);
  level.addAndRemoveObjects();
  level.update(frame.dt);
  EXPECT_EQ(probe->updates, frame.steps);
  EXPECT_NEAR(level.getTimeAccumulator(), frame.left, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Frames, LevelFixedStepTest,
                         testing::Values(Frame{"Short", 0.02f, 1, 0.02 - 1.0 / 60},
                                         Frame{"TwoAndABit", 0.05f, 2, 0.05 - 2.0 / 60},
                                         Frame{"StallCountsAsOneStep", 0.5f, 1, 0.016667668 - 1.0 / 60}),
                         [](const testing::TestParamInfo<Frame>& info) { return info.param.name; });

TEST_F(WorldTest, TheLevelShowsOnItsSecondUpdate) {
  Level& level = load("layers");
  EXPECT_EQ(level.getScaleX(), 0);
  level.update(1.0f / 60);
  EXPECT_EQ(level.getScaleX(), 0);
  level.update(1.0f / 60);
  EXPECT_EQ(level.getScaleX(), 1);
}

// The player of "endless" moved to x = `x`.
void movePlayer(Level& level, float x) {
  Player* player = level.getPlayer();
  player->getBody()->SetTransform(b2Vec2(x / 32, player->getBody()->GetPosition().y), 0);
  player->updateBody();
}

TEST_F(WorldTest, ObstaclesAppearOneWindowAheadSpacedByTheAppProfile) {
  Level& level = load("endless");
  ASSERT_EQ(Level::kObstacleSpacing, 10);
  movePlayer(level, 400);
  level.updateObstacles();
  EXPECT_TRUE(objects(level).size() == 1u) << "new obstacles wait for the next object update";
  level.addAndRemoveObjects();

  // A 480-point window and the default lead of 0.3: obstacles up to 1.3 windows ahead of the player
  // at x = 400, every 320 points and never within the first 12 tiles (384 points).
  std::vector<float> xs;
  for (LevelObject* object : objects(level)) {
    if (auto* block = dynamic_cast<Block*>(object)) {
      xs.push_back(block->getPositionX());
      EXPECT_GE(block->getRow(), 4);
      EXPECT_LE(block->getRow(), 6) << "\"opening\" 3 gives rows 4 to 6";
    }
  }
  EXPECT_EQ(xs, (std::vector<float>{640, 960, 1280}));

  // Another frame at the same place adds nothing: the last obstacle is already far enough ahead.
  level.updateObstacles();
  EXPECT_EQ(LevelProbe::queuedAdditions(level), 0u);
}

// Obstacle x positions after the generator ran once with the player at x = 400.
std::vector<float> obstaclesFrom400(Level& level) {
  movePlayer(level, 400);
  level.updateObstacles();
  level.addAndRemoveObjects();
  std::vector<float> xs;
  for (const auto& child : level.getObjectLayer()->getChildren()) {
    if (auto* block = dynamic_cast<Block*>(child.get())) xs.push_back(block->getPositionX());
  }
  return xs;
}

TEST_F(WorldTest, ObstaclesFollowTheTileWidthOfEachLevelInTurn) {
  const std::vector<float> wide = obstaclesFrom400(load("endless"));
  EXPECT_EQ(wide, (std::vector<float>{640, 960, 1280})) << "32-point tiles";
  level_.reset();

  // Ten 16-point tiles apart, none within the first twelve (192 points), up to 1.3 windows ahead.
  const std::vector<float> narrow = obstaclesFrom400(load("endless16"));
  EXPECT_EQ(narrow, (std::vector<float>{320, 480, 640, 800, 960, 1120})) << "16-point tiles";
}

TEST_F(WorldTest, ObstaclesBehindThePlayerLeaveAndTargetsFloatAbove) {
  Level& level = load("endless");
  LevelProbe::setHasTargets(level, true);
  movePlayer(level, 400);
  level.updateObstacles();
  level.addAndRemoveObjects();
  int targets = 0;
  for (LevelObject* object : objects(level)) {
    if (auto* target = dynamic_cast<Target*>(object)) {
      ++targets;
      EXPECT_FLOAT_EQ(target->getPositionY(), 2.5f * 32);
      EXPECT_EQ(target->getBody()->GetGravityScale(), 0);
    }
  }
  EXPECT_EQ(targets, 3);

  // The player far beyond them: the generator fills the gap from the last obstacle on, and every
  // obstacle it finds behind the lead leaves at the next object update.
  movePlayer(level, 5000);
  for (int frame = 0; frame < 2; ++frame) {
    level.updateObstacles();
    level.updateObjects(1.0f / 60);
  }
  int ahead = 0;
  for (LevelObject* object : objects(level)) {
    if (auto* obstacle = dynamic_cast<Obstacle*>(object)) {
      EXPECT_GE(obstacle->getPositionX(), 5000 - 0.3f * 480);
      ++ahead;
    }
  }
  EXPECT_GT(ahead, 0);
}

TEST_F(WorldTest, AFrameWithoutAPhysicsStepPlacesNoObstacleTwice) {
  Level& level = load("endless");
  movePlayer(level, 400);
  // Two frames too short for a step: the obstacles of the first still wait for an object update.
  level.update(0.005f);
  level.update(0.005f);
  EXPECT_EQ(LevelProbe::queuedAdditions(level), 3u);
  level.update(0.01f);
  EXPECT_EQ(obstaclesFrom400(level), (std::vector<float>{640, 960, 1280}));
}

// The level's record of its obstacles, as (generated, passed, removed).
std::vector<int> obstacleCounts(const Level& level) {
  const LevelEvents::ObstacleCounts& counts = level.getEvents().getObstacles();
  return {counts.generated, counts.passed, counts.removed};
}

TEST_F(WorldTest, EachObstacleCountsOnceWhenPlacedWhenPassedAndWhenSentOff) {
  Level& level = load("endless");
  movePlayer(level, 400);
  level.updateObstacles();
  EXPECT_EQ(obstacleCounts(level), (std::vector<int>{3, 0, 0})) << "placed at 640, 960 and 1280";
  level.addAndRemoveObjects();

  // Just past the first block: a block never scores and so is asked again at every update, but it
  // counts as passed once.
  movePlayer(level, 650);
  for (int update = 0; update < 3; ++update) level.updateObjects(1.0f / 60);
  EXPECT_EQ(obstacleCounts(level), (std::vector<int>{3, 1, 0}));

  // The first block falls behind the lead (0.3 of the 480-point window) at x > 784. Found there by
  // two generator runs before the object update that removes it, it is sent off once.
  movePlayer(level, 800);
  level.updateObstacles();
  level.updateObstacles();
  EXPECT_EQ(obstacleCounts(level), (std::vector<int>{4, 1, 1})) << "one more placed at 1600";
  level.updateObjects(1.0f / 60);
  level.updateObstacles();
  EXPECT_EQ(obstacleCounts(level), (std::vector<int>{4, 1, 1}));
  int blocks = 0;
  for (LevelObject* object : objects(level)) {
    if (auto* block = dynamic_cast<Block*>(object)) {
      EXPECT_GT(block->getPositionX(), 640) << "the block behind has left the level";
      EXPECT_EQ(block->isPassed(), false);
      ++blocks;
    }
  }
  EXPECT_EQ(blocks, 3);
}

TEST_F(WorldTest, ObstacleResetReadsTheAppProfileAndKeepsTheLastSettingsWithoutOne) {
  load("endless");
  EXPECT_EQ(Obstacle::sOpening, 3);
  EXPECT_EQ(Obstacle::sUnitSize, 32);
  EXPECT_EQ(Obstacle::getMetric(2), 0);
  EXPECT_EQ(Obstacle::getMetric(1), -1);
}

}  // namespace

namespace {

TEST_F(WorldTest, TheTreadmillShiftsTheGroundByTheDistanceCoveredEverySixtySecondFrame) {
  Level& level = load("scrolling");
  ASSERT_EQ(level.getScrollLayer1(), &layer("hills"));
  ASSERT_EQ(level.getScrollLayer2(), &layer("clouds"));
  const b2Vec2 ground = level.getTileBodies().front()->GetPosition();
  Player* player = level.getPlayer();
  // The player runs 4 points a frame; the ground follows only at the shifts. It is held clear of
  // the ground, so that no contact pushes its body sideways.
  constexpr float kClearOfTheGround = 3.0f;
  int update = 0;
  const auto runTo = [&](int last) {
    for (; update < last; ++update) {
      player->getBody()->SetTransform(b2Vec2(static_cast<float>(update) * 4 / 32, kClearOfTheGround), 0);
      level.update(1.0f / 60);
    }
  };
  runTo(63);
  EXPECT_EQ(level.getTileBodies().front()->GetPosition(), ground) << "no shift before the 62nd visible update";
  runTo(64);
  // The two start-up updates set the reference; the shift covers what the player ran since.
  const float covered = player->getPositionX() - 4;
  EXPECT_NEAR(level.getTileBodies().front()->GetPosition().x - ground.x, covered / 32, 0.05f);
  // The player at about 250 is more than 0.6 of the 256-point map past the hills, which jump a map
  // ahead; the clouds count from their middle and stay.
  EXPECT_EQ(layer("hills").getPositionX(), 256);
  EXPECT_EQ(layer("clouds").getPositionX(), 0);
}

}  // namespace
