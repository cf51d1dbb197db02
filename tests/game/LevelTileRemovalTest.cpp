#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/tilemap/TMXTileFlags.h"

namespace {

using LevelWorldTest = LevelFixture;

TEST_F(LevelWorldTest, RemovalClearsTheSquareOnlyOnLayersWithATileAtItsCentre) {
  Level& level = load("removal");
  const std::size_t bodies = level.getTileBodies().size();
  level.removeTilesAt(2, 1, 1, false);

  // "a" has no tile at the centre, "c" is the pickups layer: both keep everything.
  EXPECT_EQ(gidAt("a", 2, 0), kPlain);
  EXPECT_EQ(gidAt("a", 1, 1), kPlain);
  EXPECT_EQ(gidAt("a", 3, 1), kPlain);
  EXPECT_EQ(gidAt("c", 1, 1), kPlain);
  EXPECT_EQ(gidAt("c", 2, 1), kPlain);

  for (int row = 0; row <= 2; ++row) {
    for (int column = 1; column <= 3; ++column) EXPECT_EQ(gidAt("b", column, row), 0u) << column << "," << row;
  }
  EXPECT_EQ(gidAt("b", 0, 1), kPlain);
  EXPECT_EQ(gidAt("b", 2, 3), kPlain);
  EXPECT_EQ(level.getTileBodies().size(), bodies);
}

TEST_F(LevelWorldTest, RadiusZeroRemovesOneTile) {
  Level& level = load("removal");
  level.removeTilesAt(2, 2, 0, false);
  EXPECT_EQ(gidAt("b", 2, 2), 0u);
  EXPECT_EQ(gidAt("b", 3, 2), kPlain);
  EXPECT_EQ(gidAt("b", 2, 1), kTriangle);
  EXPECT_EQ(gidAt("b", 2, 3), kPlain);
}

TEST_F(LevelWorldTest, ShiftingUpMovesTheColumnOneRowUpAndRowZeroLeaves) {
  Level& level = load("removal");
  const b2Vec2 firstBody = level.getTileBodies().front()->GetPosition();
  level.removeTilesAt(2, 2, 0, true);

  std::uint32_t flags = 0;
  EXPECT_EQ(gidAt("b", 2, 0, &flags), kTriangle);
  EXPECT_EQ(flags, rp::kTMXTileHorizontalFlag);
  EXPECT_EQ(gidAt("b", 2, 1, &flags), kWall);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(gidAt("b", 2, 2), 0u);
  EXPECT_EQ(gidAt("b", 2, 3), kPlain);
  // The neighbours and the other layers' columns stay where they were.
  EXPECT_EQ(gidAt("b", 3, 2), kPlain);
  EXPECT_EQ(gidAt("a", 2, 0), kPlain);
  EXPECT_EQ(level.getTileBodies().front()->GetPosition(), firstBody);
}

struct NearCase {
  const char* name;
  float radius;
  bool found;
};

void PrintTo(const NearCase& c, std::ostream* out) { *out << c.name; }

class LevelFixtureAtTest : public LevelFixture, public testing::WithParamInterface<NearCase> {};

// "walls" has a wall tile at column 0 and a plain tile at column 2; the probe sits on the wall.
TEST_P(LevelFixtureAtTest, TheWallIsSkippedAndTheReachIncludesItsBoundary) {
  const NearCase& c = GetParam();
  Level& level = load("walls");
  const b2Fixture* found = level.fixtureAt(rp::Point(16, 16), c.radius);
  EXPECT_EQ(found, c.found ? level.getTileBodies()[1]->GetFixtureList() : nullptr);
}

// Half a tile is added to the radius: 48 + 16 points reach the plain tile's centre exactly 2 m away.
INSTANTIATE_TEST_SUITE_P(Radii, LevelFixtureAtTest,
                         testing::Values(NearCase{"OnlyTheWallInReach", 0, false}, NearCase{"JustShort", 47, false},
                                         NearCase{"ExactlyAtTheBoundary", 48, true}, NearCase{"WellInside", 80, true}),
                         [](const testing::TestParamInfo<NearCase>& info) { return std::string(info.param.name); });

TEST_F(LevelWorldTest, FixtureAtSkipsSensors) {
  Level& level = load("walls");
  level.getTileBodies()[1]->GetFixtureList()->SetSensor(true);
  EXPECT_EQ(level.fixtureAt(rp::Point(80, 16), 0), nullptr);
}

TEST_F(LevelWorldTest, FixtureAtReturnsTheFirstSuitableBodyInCreationOrder) {
  Level& level = load("layers");
  // Between four tiles, all within reach: the first created of them wins.
  EXPECT_EQ(level.fixtureAt(rp::Point(32, 32), 8), level.getTileBodies()[0]->GetFixtureList());
}

}  // namespace
