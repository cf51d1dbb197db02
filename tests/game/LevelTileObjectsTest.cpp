/*
 * Checks how a level treats tiles that stand for objects. Pickup, destructible and death tiles get
 * no static body; instead their tile, position and size are written as text into the property set
 * of their GID. That set belongs to the GID and not to a single tile, so when several tiles share
 * one GID the values of the last remain.
 */
#include <string>

#include <gtest/gtest.h>

#include "LevelFixture.h"

namespace {

using LevelWorldTest = LevelFixture;

TEST_F(LevelWorldTest, PickupAndDeathTilesGetNoBodyButTheirPositionEntries) {
  Level& level = load("objects");
  // Only the plain tile of "items" and the plain tile of "both" are solid, in layer order.
  ASSERT_EQ(level.getTileBodies().size(), 2u);
  EXPECT_EQ(level.getTileBodies()[0]->GetPosition(), b2Vec2(1.5f, 1.5f));
  EXPECT_EQ(level.getTileBodies()[1]->GetPosition(), b2Vec2(1.5f, 0.5f));

  // The GID's set keeps the values of the last of its two tiles.
  EXPECT_EQ(gidProperty(kPickup, "tileX"), "3");
  EXPECT_EQ(gidProperty(kPickup, "tileY"), "0");
  // Rows count down from the top, points count up from the bottom. In this map of two rows, row 0
  // therefore starts at y = 32 and row 1 at y = 0, while column 3 starts at 3 × 32 = 96.
  EXPECT_EQ(gidProperty(kPickup, "x"), "96.000000");
  EXPECT_EQ(gidProperty(kPickup, "y"), "32.000000");
  EXPECT_EQ(gidProperty(kPickup, "width"), "32.000000");
  EXPECT_EQ(gidProperty(kPickup, "height"), "32.000000");
  EXPECT_EQ(gidProperty(kPickup, "pickup"), "coin");
}

TEST_F(LevelWorldTest, ADestructibleTileMakesItsGIDADeathTile) {
  load("objects");
  EXPECT_EQ(gidProperty(kDestructible, "death"), "true");
  EXPECT_EQ(gidProperty(kDestructible, "tileX"), "0");
  EXPECT_EQ(gidProperty(kDestructible, "tileY"), "1");
  EXPECT_EQ(gidProperty(kDestructible, "x"), "0.000000");
  EXPECT_EQ(gidProperty(kDestructible, "y"), "0.000000");
}

TEST_F(LevelWorldTest, ADeathTileOnACollisionLayerIsNoFixture) {
  Level& level = load("death");
  ASSERT_EQ(level.getTileBodies().size(), 1u);
  EXPECT_EQ(level.getTileBodies()[0]->GetPosition(), b2Vec2(1.5f, 0.5f));
  EXPECT_EQ(gidProperty(kDeath, "tileX"), "0");
  EXPECT_EQ(gidProperty(kDeath, "y"), "0.000000");
}

TEST_F(LevelWorldTest, OnlyAPickupsLayerWithoutCollisionBecomesThePickupsLayer) {
  Level& level = load("objects");
  EXPECT_EQ(level.getPickupsLayer(), &layer("items"));
  EXPECT_TRUE(layer("items").isVisible());
  // This layer collides as well, so it is hidden like other collision layers and is passed over as
  // the pickups layer.
  EXPECT_FALSE(layer("both").isVisible());
}

TEST_F(LevelWorldTest, AMapWithoutPickupsLayerHasNone) {
  EXPECT_EQ(load("layers").getPickupsLayer(), nullptr);
}

}  // namespace
