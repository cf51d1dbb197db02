/*
 * Writes an app profile into a temporary content root, makes the game layer and checks which
 * friction the terrain ends up with. The friction belongs to the whole process, so each case
 * starts from a known value and the fixture puts the earlier one back.
 */
#include <string>

#include <gtest/gtest.h>

#include "Game/LevelLayer.h"
#include "Game/Terrain/Terrain.h"
#include "game/LevelLayerFixture.h"
#include "support/TestSupport.h"

namespace {

// attribute is raw plist XML pasted into the profile's attributes dictionary; friction is the
// value expected afterwards.
struct FrictionCase {
  const char* name;
  const char* attribute;
  float friction;
};

// The app profile's "friction" reaches the terrain when the game layer is made; values that would
// make the contact solver's friction NaN leave the default.
class TerrainFrictionTest : public LevelLayerFixture, public testing::WithParamInterface<FrictionCase> {
 protected:
  std::filesystem::path root() const override { return root_.path(); }

  void TearDown() override {
    Terrain::setFriction(saved_);
    LevelLayerFixture::TearDown();
  }

  rptest::TempDir root_;
  // Read while the fixture is constructed, before the test body changes it.
  float saved_ = Terrain::getFriction();
};

TEST_P(TerrainFrictionTest, TheAppProfileSetsTheTerrainFriction) {
  const FrictionCase& friction = GetParam();
  // Ignored values must leave exactly this number, whatever ran before.
  Terrain::setFriction(0.2f);
  root_.write("art/profiles/App profile.plist",
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>attributes</key>"
                          "<dict>") +
                  friction.attribute + "</dict></dict></plist>\n");
  // Called only for its effect: making the layer applies the profile, so the file must already be
  // written.
  LevelLayer::Instance();
  EXPECT_FLOAT_EQ(Terrain::getFriction(), friction.friction);
}

// Box2D mixes two frictions as the square root of their product, so a negative one against a
// positive one gives NaN.
INSTANTIATE_TEST_SUITE_P(
    Frictions, TerrainFrictionTest,
    testing::Values(FrictionCase{"Absent", "", 0.2f},
                    FrictionCase{"Real", "<key>friction</key><real>0.45</real>", 0.45f},
                    FrictionCase{"Text", "<key>friction</key><string>0.3</string>", 0.3f},
                    FrictionCase{"ZeroIsIgnored", "<key>friction</key><real>0</real>", 0.2f},
                    FrictionCase{"NegativeIsIgnored", "<key>friction</key><real>-0.5</real>", 0.2f},
                    FrictionCase{"EndlessIsIgnored", "<key>friction</key><string>inf</string>", 0.2f},
                    FrictionCase{"NotANumberIsIgnored", "<key>friction</key><string>nan</string>", 0.2f}),
    [](const testing::TestParamInfo<FrictionCase>& info) { return info.param.name; });

TEST(TerrainFrictionDefault, StartsAtTwoTenths) { EXPECT_FLOAT_EQ(Terrain::kTerrainFriction, 0.2f); }

}  // namespace
