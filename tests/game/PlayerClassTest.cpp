/*
 * Checks which player class a level creates for the sport of its map, which profile that player
 * uses, and the set-up common to all of them. Two further tests cover a map without a player,
 * which must fail to load, and the sound that a flying level preloads.
 */
#include <algorithm>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "Game/CollisionCategories.h"
#include "Game/Cycler.h"
#include "Game/Flier.h"
#include "Game/Jumper.h"
#include "Game/Pilot.h"
#include "Game/Player.h"
#include "Game/Racer.h"
#include "Game/Runner.h"
#include "Game/Shooter.h"
#include "Game/Warrior.h"
#include "LevelFixture.h"

namespace {

// The type is held by reference because std::type_info cannot be copied. The object behind a
// typeid expression lives until the program ends, so the cases can be copied and kept freely.
struct SportCase {
  const char* map;
  const std::type_info& type;
  const char* profileName;
};

// The maps of tests/data/game/startup.
class LevelBuildTest : public LevelFixture {
 protected:
  LevelBuildTest() : LevelFixture("game/startup") {}
};

class PlayerClassTest : public LevelBuildTest, public testing::WithParamInterface<SportCase> {};

TEST_P(PlayerClassTest, EachSportMakesItsOwnPlayer) {
  const SportCase& c = GetParam();
  Level& level = load(c.map);
  Player* player = level.getPlayer();
  ASSERT_NE(player, nullptr);
  // Applied to the object, typeid names its exact class, where a dynamic_cast would accept derived
  // classes too.
  EXPECT_EQ(typeid(*player), c.type);
  EXPECT_EQ(std::string(player->getProfileName()), c.profileName);
  EXPECT_EQ(player->getTag(), kTagPlayer);
  EXPECT_EQ(player->getZOrder(), Player::kPlayerZOrder);
  // Box2D checks a bullet for tunnelling against moving bodies as well, not only against static
  // ones.
  EXPECT_TRUE(player->getBody()->IsBullet());
}

// Class and profile do not pair up one to one: a Jumper uses the Runner's profile and a Pilot the
// Flier's. The ski map gets the plain Player.
INSTANTIATE_TEST_SUITE_P(Sports, PlayerClassTest,
                         testing::Values(SportCase{"meadow", typeid(Runner), "Runner"},
                                         SportCase{"sportCycle", typeid(Cycler), "Cycler"},
                                         SportCase{"sportFly", typeid(Flier), "Flier"},
                                         SportCase{"shoot", typeid(Shooter), "Shooter"},
                                         SportCase{"sportJump", typeid(Jumper), "Runner"},
                                         SportCase{"sportPilot", typeid(Pilot), "Flier"},
                                         SportCase{"sportWarrior", typeid(Warrior), "Warrior"},
                                         SportCase{"sportRacer", typeid(Racer), "Racer"},
                                         SportCase{"sportSki", typeid(Player), "Player"}),
                         [](const testing::TestParamInfo<SportCase>& info) { return std::string(info.param.map); });

TEST_F(LevelBuildTest, AMapWithoutAPlayerFailsWithItsMessage) {
  EXPECT_EQ(failureOf("noPlayer"), "Player is null");
}

TEST_F(LevelBuildTest, AFlyingLevelPreloadsTheScoreSound) {
  load("sportFly");
  // The sound only has to be among the preloaded ones; others may stand beside it.
  EXPECT_NE(std::find(audio().preloadedEffects().begin(), audio().preloadedEffects().end(), Level::kScoreSfx),
            audio().preloadedEffects().end());
}

}  // namespace
