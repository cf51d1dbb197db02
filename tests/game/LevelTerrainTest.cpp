/*
 * Loads small maps and checks which tiles a level turns into terrain points, in what order and
 * with what coordinates, and which are left to become static bodies. The limit on the number of
 * points is tried from both sides: a full list must load, and one point more must make loading
 * fail with a message.
 */
#include <string>

#include <gtest/gtest.h>

#include "LevelFixture.h"

namespace {

using LevelWorldTest = LevelFixture;

TEST_F(LevelWorldTest, TerrainTilesBecomePointsAndTheRestOfTheLayerBecomesFixtures) {
  Level& level = load("terrain");
  ASSERT_EQ(level.getTerrainPointCount(), 3);
  // The first point at its tile's left edge, the middle one at its centre, the last at its right edge.
  EXPECT_EQ(level.getTerrainPoints()[0], rp::Point(0, 16));
  EXPECT_EQ(level.getTerrainPoints()[1], rp::Point(32 + 16, 16));
  EXPECT_EQ(level.getTerrainPoints()[2], rp::Point(64 + 32, 16));
  // Tiles that became points are cleared from the layer, so the same ground is not built a second
  // time as a body. The plain tile in column 3 stays and yields the only body.
  for (int column = 0; column < 3; ++column) EXPECT_EQ(gidAt("ground", column, 2), 0u) << column;
  EXPECT_EQ(gidAt("ground", 3, 2), kPlain);
  ASSERT_EQ(level.getTileBodies().size(), 1u);
  EXPECT_EQ(level.getTileBodies()[0]->GetPosition(), b2Vec2(3.5f, 0.5f));
  EXPECT_FALSE(layer("ground").isVisible());
}

TEST_F(LevelWorldTest, TerrainPointsGoColumnByColumnAndATerminalOneIsNegative) {
  Level& level = load("terminal");
  ASSERT_EQ(level.getTerrainPointCount(), 2);
  EXPECT_EQ(level.getTerrainPoints()[0], rp::Point(0, 16));
  // The last point sits at the right edge of column 1, 32 + 32 = 64. Its height of 48 is the
  // centre of the second row from the bottom, and the sign alone marks it as terminal.
  EXPECT_EQ(level.getTerrainPoints()[1], rp::Point(32 + 32, -(32 + 16)));
  EXPECT_TRUE(level.getTileBodies().empty());
}

TEST_F(LevelWorldTest, SixtyFourTerrainPointsFit) {
  Level& level = load("terrain64");
  ASSERT_EQ(level.getTerrainPointCount(), Level::kMaxTerrainPoints);
  // Index 63 is the last point, so its x is the right edge of column 63: 2016 + 32 = 2048.
  EXPECT_EQ(level.getTerrainPoints()[63], rp::Point(63 * 32 + 32, 16));
}

TEST_F(LevelWorldTest, ASixtyFifthTerrainPointStopsConstruction) {
  EXPECT_EQ(failureOf("terrain65"), "ERROR! Too many terrain points in map file.");
}

TEST_F(LevelWorldTest, AMapWithoutTerrainHasNoTerrainPoints) {
  EXPECT_EQ(load("layers").getTerrainPointCount(), 0);
}

}  // namespace
