#include <string>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "Game/Dragon.h"
#include "Game/HudLayer.h"
#include "Game/Level.h"
#include "Game/LevelEvents.h"
#include "Game/LevelLayer.h"
#include "Game/Projectile.h"
#include "Game/Racer.h"
#include "Game/Warrior.h"
#include "StartupFixture.h"
#include "engine/scene/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/ControlButton.h"
#include "engine/text/ControlEvent.h"

namespace {

constexpr float kFrame = 1.0f / 60;
// The Warrior's half height, which its lowest point lies below its centre, in metres.
constexpr float kHalfHeight = 1.7f;

// The game scene over tests/data/game/fight, whose app profile shows the HUD's buttons 6, 7 and 8
// (40 x 30 points each): "arena" (Warrior: a dragon asleep far ahead, two pistols, a grenade and a
// feather out of reach above) and "raceway" (Racer: a feather and a pistol out of reach). Both
// profiles keep their player almost in place ("runSpeed" 0.001); the Racer's boost lasts 2 s.
class WarriorTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    useRoot(rptest::testData("game/fight"));
    layer_ = runGameScene();
    hud_ = HudLayer::Instance(false);
    ASSERT_NE(hud_, nullptr);
  }

  void TearDown() override {
    Player::kPlayerWidth = kStartWidth;
    StartupFixture::TearDown();
  }

  template <class T>
  T& open(const char* map) {
    layer_->loadLevel(map);
    level_ = layer_->getLevel();
    auto* player = dynamic_cast<T*>(level_->getPlayer());
    EXPECT_NE(player, nullptr);
    frames(1);
    return *player;
  }

  // Frames as the running game has them: the clock, the level, then the actions of every node.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      rp::Clock::advance(kFrame);
      level_->update(kFrame);
      rp::Director::shared()->getActionManager()->update(kFrame);
    }
  }

  // The first touch, then frames until the player stands on the ground.
  void start(Player& player) {
    level_->onTouchBegan({300, 200});
    frames(2);
    level_->onTouchEnded({300, 200});
    for (int i = 0; i < 120 && !player.canJump(); ++i) frames(1);
    ASSERT_TRUE(player.canJump());
  }

  void press(int slot) { hud_->onButtonDown(hud_->buttonAt(slot)); }
  bool enabled(int slot) const { return hud_->buttonAt(slot)->isEnabled(); }
  std::string title(int slot) const { return hud_->buttonAt(slot)->getTitleForState(rp::ControlState::Normal); }

  LevelObject* pickupOfType(int type) const {
    for (const auto& child : level_->getObjectLayer()->getChildren()) {
      auto* object = dynamic_cast<LevelObject*>(child.get());
      if (object && object->getPickupType() == type) return object;
    }
    return nullptr;
  }

  Dragon* dragon() const {
    for (const auto& child : level_->getObjectLayer()->getChildren()) {
      if (auto* found = dynamic_cast<Dragon*>(child.get())) return found;
    }
    return nullptr;
  }

  int count(LevelEvents::Kind kind) const {
    int found = 0;
    for (const LevelEvents::Event& event : level_->getEvents().getEvents()) found += event.kind == kind;
    return found;
  }

  static constexpr float kStartWidth = 2.38f;
  LevelLayer* layer_ = nullptr;
  HudLayer* hud_ = nullptr;
  Level* level_ = nullptr;
};

TEST_F(WarriorTest, TheWeaponAndTheBodyAreEachTheirOwnContact) {
  struct Case {
    const char* what;
    // The dragon's centre ahead of the Warrior's, metres; it stands on the same ground.
    float ahead;
    // Frames between the attack's press and the dragon's arrival.
    int wait;
    bool dragonDies;
    bool warriorDies;
  };
  // The weapon reaches 2.4 m ahead; the cut-off corner of the body lies within 1.7 m of a dragon
  // on the ground at 1.5 m, and beyond it at 1.85 m.
  const Case cases[] = {
      {"the weapon alone touches", 1.85f, 0, true, false},
      {"weapon and body both touch", 1.5f, 0, true, true},
      {"the attack ended 0.6 s after the press", 1.85f, 36, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& warrior = open<Warrior>("arena");
    start(warrior);
    EXPECT_TRUE(enabled(Warrior::kAttackSlot)) << "the start touch enables the attack";
    press(Warrior::kAttackSlot);
    frames(1);
    EXPECT_EQ(warrior.getAttackFixture()->GetFilterData().maskBits, kMaskAll);
    frames(c.wait);
    Dragon* enemy = dragon();
    ASSERT_NE(enemy, nullptr);
    const float radius = enemy->getBody()->GetFixtureList()->GetShape()->m_radius;
    const b2Vec2 at = warrior.getBody()->GetPosition();
    enemy->getBody()->SetTransform(b2Vec2(at.x + c.ahead, at.y - kHalfHeight + radius), 0);
    frames(2);
    EXPECT_EQ(!enemy->isAlive(), c.dragonDies);
    EXPECT_EQ(!warrior.isAlive(), c.warriorDies);
    EXPECT_EQ(count(LevelEvents::Kind::kKill), c.dragonDies ? 1 : 0);
    EXPECT_EQ(std::string(warrior.getDeathCause()), c.warriorDies ? "attack" : "");
    if (c.wait > 0) {
      EXPECT_EQ(warrior.getAttackTimer(), 0);
      EXPECT_EQ(warrior.getAttackFixture()->GetFilterData().maskBits, 0);
    }
  }
}

TEST_F(WarriorTest, RoundsComeFromPickupsAndTheButtonGoesWithTheLast) {
  auto& warrior = open<Warrior>("arena");
  for (const int slot : {Warrior::kAttackSlot, Warrior::kPistolSlot, Warrior::kGrenadeSlot}) {
    EXPECT_FALSE(enabled(slot)) << slot;
  }
  start(warrior);
  warrior.pickup(pickupOfType(kPickupPistol));
  EXPECT_EQ(warrior.getAmmoCount(kProjectileDefault), 3);
  warrior.pickup(pickupOfType(kPickupPistol));
  EXPECT_EQ(warrior.getAmmoCount(kProjectileDefault), 6);
  EXPECT_EQ(title(Warrior::kPistolSlot), "x6");
  EXPECT_TRUE(enabled(Warrior::kPistolSlot));
  for (int left = 5; left >= 0; --left) {
    ASSERT_TRUE(warrior.fire(kProjectileDefault));
    EXPECT_EQ(warrior.getAmmoCount(kProjectileDefault), left);
    EXPECT_EQ(title(Warrior::kPistolSlot), left >= 2 ? "x" + std::to_string(left) : std::string()) << left;
    EXPECT_EQ(enabled(Warrior::kPistolSlot), left > 0) << left;
  }
  warrior.pickup(pickupOfType(kPickupGrenade));
  EXPECT_EQ(warrior.getAmmoCount(kProjectileGrenade), 1) << "the default \"grenadeCount\"";
  EXPECT_EQ(title(Warrior::kGrenadeSlot), "");
  EXPECT_TRUE(enabled(Warrior::kGrenadeSlot));
  warrior.pickup(pickupOfType(kPickupFeather));
  EXPECT_EQ(warrior.getFeatherTimer(), 0) << "no free flight for the Warrior";
  EXPECT_EQ(warrior.getAmmoCount(Warrior::kAmmoFly), 1);

  // Grenade and attack pressed in the same frame: the grenade goes, the attack waits a frame.
  press(Warrior::kGrenadeSlot);
  press(Warrior::kAttackSlot);
  frames(1);
  EXPECT_EQ(warrior.getAmmoCount(kProjectileGrenade), 0);
  EXPECT_FALSE(enabled(Warrior::kGrenadeSlot)) << "the last grenade took its button";
  EXPECT_EQ(warrior.getAttackTimer(), 0);
  frames(1);
  EXPECT_GT(warrior.getAttackTimer(), 0);
  EXPECT_EQ(count(LevelEvents::Kind::kFire), 7);
  EXPECT_EQ(count(LevelEvents::Kind::kAttack), 1);
}

TEST_F(WarriorTest, TheRacersBoostLastsItsBoostTimeWithTheFlameShown) {
  auto& racer = open<Racer>("raceway");
  EXPECT_EQ(racer.getMaxRunSpeed(), racer.getRunSpeed()) << "a fixed speed";
  start(racer);
  EXPECT_TRUE(enabled(Racer::kAttackSlot)) << "the plain-shot button works from the start";
  ASSERT_TRUE(racer.fire(kProjectileDefault));
  EXPECT_EQ(racer.getAmmoCount(kProjectileDefault), -1);
  EXPECT_TRUE(enabled(Racer::kAttackSlot)) << "its count below zero never takes the button";
  rp::Sprite* flame = racer.getAccessory(Racer::kNitrousAccessory);
  ASSERT_NE(flame, nullptr);
  ASSERT_NE(racer.getAccessory(Racer::kWeaponAccessory), nullptr);
  EXPECT_TRUE(racer.getAccessory(Racer::kWeaponAccessory)->isVisible());
  EXPECT_FALSE(flame->isVisible());

  racer.pickup(pickupOfType(kPickupFeather));
  EXPECT_EQ(racer.getFeatherTimer(), 0);
  EXPECT_TRUE(enabled(Warrior::kPistolSlot)) << "the Racer's fly button";
  press(Warrior::kPistolSlot);
  frames(1);
  EXPECT_FLOAT_EQ(racer.getFeatherTimer(), racer.getBoostTime());
  EXPECT_TRUE(flame->isVisible());
  EXPECT_FALSE(enabled(Warrior::kPistolSlot)) << "its one boost is used up";
  frames(20);
  EXPECT_GT(racer.getBody()->GetLinearVelocity().x, racer.getMaxRunSpeed()) << "no speed cap while boosting";
  // 2 s from the press are 120 frames of 1/60 s.
  frames(98);
  EXPECT_GT(racer.getFeatherTimer(), 0);
  EXPECT_TRUE(flame->isVisible());
  frames(3);
  EXPECT_EQ(racer.getFeatherTimer(), 0);
  EXPECT_FALSE(flame->isVisible());
  frames(1);
  EXPECT_FLOAT_EQ(racer.getBody()->GetLinearVelocity().x, racer.getMaxRunSpeed()) << "the cap is back";
}

TEST_F(WarriorTest, TheRacersBodyIsWideForEveryLaterPlayer) {
  auto& racer = open<Racer>("raceway");
  EXPECT_FLOAT_EQ(Player::kPlayerWidth, Racer::kRacerWidth);
  EXPECT_EQ(racer.getAttackFixture(), nullptr) << "no melee weapon";
  const auto* body = static_cast<const b2PolygonShape*>(racer.getStateFixture(0)->GetShape());
  EXPECT_EQ(body->m_count, 7) << "a slanted front";
  auto& warrior = open<Warrior>("arena");
  const b2AABB box = [&] {
    b2AABB bounds;
    warrior.getStateFixture(0)->GetShape()->ComputeAABB(&bounds, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    return bounds;
  }();
  EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, Racer::kRacerWidth * warrior.getScale(), 0.05f);
}

}  // namespace
