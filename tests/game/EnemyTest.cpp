/*
 * Checks how map objects become enemies: which class a type string yields, which profile the enemy
 * gets, what can kill it, and whether the shipped levels place their enemies where the map says.
 * Most tests build objects through createFromMap() and then call addAndRemoveObjects(), after
 * which the object layer can be searched for them. The last test opens real level files instead
 * and compares the layer with the raw map data.
 */
#include <filesystem>
#include <set>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "Game/Bird.h"
#include "Game/Cannon.h"
#include "Game/Dragon.h"
#include "Game/Enemy.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/EnemyFixture.h"
#include "kit/KITProfile.h"
#include "kit/KITSupport.h"

namespace {

class EnemyTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    open("shots");
  }
};

enum class Kind { kNone, kBird, kCannon, kDragon, kPlain };

// Null and unexpected classes both give kNone. The casts come first and accept subclasses, while
// kPlain needs the exact class LevelObject, so an enemy of some other class can't pass for a plain
// object.
Kind kindOf(const LevelObject* object) {
  if (!object) return Kind::kNone;
  if (dynamic_cast<const Bird*>(object)) return Kind::kBird;
  if (dynamic_cast<const Cannon*>(object)) return Kind::kCannon;
  if (dynamic_cast<const Dragon*>(object)) return Kind::kDragon;
  return typeid(*object) == typeid(LevelObject) ? Kind::kPlain : Kind::kNone;
}

TEST_F(EnemyTest, TheWordAfterTheFullStopNamesTheKind) {
  struct Case {
    const char* type;
    Kind kind;
  };
  // A second full stop ends the word, so `Enemy.Dragon.red` is still a dragon. Without a full stop
  // the whole text is the word: `Bird` works, but `EnemyBird` matches no kind.
  for (const Case& c : {Case{"Enemy.Bird", Kind::kBird}, Case{"Enemy.Cannon2", Kind::kCannon},
                        Case{"Enemy.Dragon.red", Kind::kDragon}, Case{"Enemy.Hawk", Kind::kNone},
                        Case{"Enemy", Kind::kNone}, Case{"EnemyBird", Kind::kNone}, Case{"Bird", Kind::kBird}}) {
    const rp::RefPtr<Enemy> enemy = rp::RefPtr<Enemy>::adopt(Enemy::create(c.type));
    EXPECT_EQ(kindOf(enemy.get()), c.kind) << c.type;
  }
}

TEST_F(EnemyTest, TheLevelMakesEnemiesBeforePickupsAndOnlyFromTypesThatBeginWithEnemy) {
  struct Case {
    const char* type;
    bool pickup;
    Kind kind;
  };
  // `Enemy.Hawk` with a pickup gives nothing, so an unknown enemy doesn't fall back to being a
  // pickup. `XEnemy.Bird` isn't treated as an enemy and becomes a plain object only when it has a
  // pickup.
  for (const Case& c : {Case{"Enemy.Bird", true, Kind::kBird}, Case{"Enemy.Hawk", true, Kind::kNone},
                        Case{"XEnemy.Bird", false, Kind::kNone}, Case{"XEnemy.Bird", true, Kind::kPlain}}) {
    std::vector<std::pair<std::string, std::string>> properties{{"x", "320"}, {"y", "100"}};
    if (c.pickup) properties.emplace_back("pickup", "coin");
    LevelObject* made = createFromMap(c.type, properties);
    EXPECT_EQ(kindOf(made), c.kind) << c.type << " pickup " << c.pickup;
  }
  level_->addAndRemoveObjects();
  const Bird* bird = first<Bird>();
  ASSERT_NE(bird, nullptr);
  EXPECT_EQ(bird->getTag(), kTagEnemy);
  EXPECT_EQ(bird->getPosition(), rp::Point(320, 100));
}

TEST_F(EnemyTest, TheAppProfileChoosesEachEnemysProfile) {
  // Eight dragons, at x 100 to 380, give the profile list enough draws for both names to turn up.
  // The set below drops repeats, so it tests which names occur and not how often.
  for (int i = 0; i < 8; ++i) createFromMap("Enemy.Dragon", {{"x", std::to_string(100 + 40 * i)}, {"y", "100"}});
  createFromMap("Enemy.Bird", {{"x", "500"}, {"y", "100"}});
  createFromMap("Enemy.Cannon", {{"x", "600"}, {"y", "100"}});
  level_->addAndRemoveObjects();
  std::set<std::string> dragons;
  for (const Dragon* dragon : objectsOf<Dragon>()) dragons.insert(dragon->getProfile()->name);
  EXPECT_EQ(dragons, (std::set<std::string>{"DragonGreen", "DragonRed"})) << "a list gives each its own pick";
  EXPECT_EQ(first<Bird>()->getProfile()->name, "Bird") << "a text names the profile";
  EXPECT_EQ(first<Cannon>()->getProfile()->name, "Cannon") << "without an entry the class name does";
}

TEST_F(EnemyTest, OnlyThePlayerAndProjectilesKill) {
  auto* bird = static_cast<Enemy*>(createFromMap("Enemy.Bird", {{"x", "300"}, {"y", "100"}}));
  auto* dragon = static_cast<Enemy*>(createFromMap("Enemy.Dragon", {{"x", "200"}, {"y", "100"}}));
  level_->addAndRemoveObjects();
  EXPECT_FALSE(bird->attackedBy(dragon));
  EXPECT_FALSE(bird->attackedBy(nullptr));
  EXPECT_TRUE(bird->isAlive());
  // This has to run before Projectile::init(), since it checks that no shot can be made until
  // then.
  Projectile* shot = Projectile::create(level_->getPlayer(), {1, 0}, kProjectileDefault);
  ASSERT_EQ(shot, nullptr) << "the tables are not set up yet";
  Projectile::init(level_.get());
  // Without a fire position in a profile a shot starts at the corner of the player's sprite, at
  // its feet: in the air it is clear of the ground.
  placePlayer({100, 200});
  shot = Projectile::create(level_->getPlayer(), {1, 0}, kProjectileDefault);
  ASSERT_NE(shot, nullptr);
  // The shot starts near x = 100 and the bird is at 300, so the attack comes from the left and the
  // bird's sprite must flip.
  EXPECT_TRUE(bird->attackedBy(shot));
  EXPECT_FALSE(bird->isAlive());
  EXPECT_TRUE(bird->getSprite()->isFlipX()) << "it turned to face the shot on its left";
  EXPECT_TRUE(dragon->attackedBy(level_->getPlayer()));
  EXPECT_FALSE(dragon->isAlive());
}

// The shipped levels, as the game loads them: the source tree is the content root.
class ShippedEnemyTest : public EnemyFixture {
 protected:
  // The root is relative to tests/data, so two steps up lead to the top of the source tree.
  ShippedEnemyTest() : EnemyFixture("../..") {}
};

TEST_F(ShippedEnemyTest, EveryEnemyOfEveryShippedLevelTakesItsPlace) {
  int total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(rptest::sourceDir() / "art" / "levels")) {
    if (entry.path().extension() != ".tmx") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    open(name);
    std::vector<rp::Point> placed;
    for (const auto& group : level_->getTileMap()->getObjectGroups()) {
      for (const auto& object : group->getObjects()) {
        const auto* type = object->objectForKeyAs<rp::String>("type");
        if (!type || !type->getText().starts_with("Enemy")) continue;
        const auto number = [&object](const char* key) { return floatValue(object->objectForKey(key)); };
        // Map objects are stored by corner and size, while level objects sit at their centre: x
        // 320 with width 32 gives 336.
        placed.emplace_back(number("x") + number("width") / 2, number("y") + number("height") / 2);
      }
    }
    const std::vector<Enemy*> enemies = objectsOf<Enemy>();
    // The sizes must match before the loop below indexes both lists with the same i. That pairing
    // also relies on the layer keeping the enemies in map order.
    ASSERT_EQ(enemies.size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_NEAR(enemies[i]->getPositionX(), placed[i].x, 1) << i;
      EXPECT_NE(enemies[i]->getProfile(), nullptr) << i;
    }
    total += static_cast<int>(placed.size());
  }
  // The fixed total guards against a run that finds no levels or no enemies and would otherwise
  // pass without checking anything. It has to be updated when an enemy is added to or removed from
  // a shipped level.
  EXPECT_EQ(total, 43);
}

}  // namespace
