/*
 * Checks projectiles from creation through launch, flight and hit to removal, against small test
 * maps and a real physics world. Projectile keeps its per-class tables in static storage, so each
 * map opened needs an init with its level before anything is fired. A created projectile joins the
 * level at the end of the next pass and launches on the pass after that, which is why many tests
 * run one or two frames before they measure. Removal is deferred in the same way, so a flag is
 * checked at once but absence only after a frame.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Game/Bird.h"
#include "Game/Cannon.h"
#include "Game/CannonBall.h"
#include "Game/Enemy.h"
#include "Game/Grenade.h"
#include "Game/Projectile.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/EnemyFixture.h"
#include "support/TestSupport.h"

namespace {

class ProjectileTest : public EnemyFixture {
 protected:
  // The order matters: init reads the sport and the settings through the level, so the map has to
  // be open first.
  void SetUp() override {
    EnemyFixture::SetUp();
    open("shots");
    Projectile::init(level_.get());
  }

  Gunner* gunner(rp::Point position) {
    auto* attacker = new Gunner(position);
    level_->addObject(attacker, nullptr);
    // Adding only queues the object; flushing the queue here puts the gunner in the level at once,
    // without running a frame that would move other things.
    level_->addAndRemoveObjects();
    return attacker;
  }

  // A result of 0 means an empty cell. The map must have a layer of the given name.
  std::uint32_t gidAt(const std::string& layer, int column, int row) const {
    return level_->getTileMap()->layerNamed(layer)->tileGIDAt({static_cast<float>(column), static_cast<float>(row)});
  }
};

TEST_F(ProjectileTest, TheClassTablesComeFromTheProfilesOfTheLevelsSport) {
  EXPECT_EQ(Projectile::kRadius[kProjectileDefault], 8);
  EXPECT_EQ(Projectile::kRadius[kProjectileGrenade], 9) << "\"GrenadeRun\" is found through the level";
  EXPECT_EQ(Projectile::kRadius[kProjectileCannonBall], 8);
  EXPECT_EQ(Projectile::kFirePos[kProjectileGrenade], rp::Point(0.25f, 0.75f));
  EXPECT_EQ(Projectile::kFirePos[kProjectileDefault], rp::Point());
  EXPECT_EQ(Projectile::kSfxMiss[kProjectileDefault], "sounds/clack.wav") << "the file of its \"miss\" sound";
  EXPECT_EQ(Projectile::kSfxMiss[kProjectileCannonBall], "thump.mp3") << "class 0's value before its profile";

  // The tables keep their values between calls. The first init gave the cannon ball the
  // "thump.mp3" that class 0 held before its profile was read; this second one starts from the
  // "sounds/clack.wav" left in class 0 and passes that on instead.
  Projectile::init(level_.get());
  EXPECT_EQ(Projectile::kSfxMiss[kProjectileGrenade], "sounds/clack.wav") << "class 0's value of the last set-up";
  EXPECT_EQ(Projectile::kSfxMiss[kProjectileCannonBall], "sounds/clack.wav");

  Projectile::init();
  EXPECT_EQ(Projectile::kRadius[kProjectileGrenade], 10) << "without a level no sport is appended";
}

TEST_F(ProjectileTest, NothingIsFiredWithoutAnAttackerOrBeforeTheSetUp) {
  Gunner* attacker = gunner({100, 120});
  EXPECT_EQ(Projectile::create(nullptr, {1, 0}, kProjectileDefault), nullptr);
  // A zero radius is what create takes as the sign that init has not run. The table is static, so
  // the zero would outlast this test if SetUp did not fill it again.
  Projectile::kRadius[kProjectileDefault] = 0;
  rptest::LogCapture log;
  EXPECT_EQ(Projectile::create(attacker, {1, 0}, kProjectileDefault), nullptr);
  EXPECT_TRUE(log.contains("ERROR! Call Projectile::init() from attacker setProperties().")) << log.joined();
}

TEST_F(ProjectileTest, AShotStartingInsideATileIsNotFiredAndPlaysTheMissSound) {
  Gunner* attacker = gunner({100, 30});
  EXPECT_EQ(Projectile::create(attacker, {1, 0}, kProjectileDefault), nullptr);
  EXPECT_EQ(played("sounds/clack.wav"), 1);
  // The frame gives a projectile that was queued in spite of the null result the chance to show up
  // in the level.
  frames(1);
  EXPECT_TRUE(objectsOf<Projectile>().empty());
}

TEST_F(ProjectileTest, AShotLaunchesOnItsFirstUpdateThenFliesAtItsSpeedUntilItsLifeTimeIsOver) {
  struct Case {
    eProjectileClass projectileClass;
    float speed;
    float lifeTime;
    const char* fireSound;
  };
  for (const Case& c : {Case{kProjectileDefault, 1000, 0.5f, "sounds/zap.wav"},
                        Case{kProjectileCannonBall, 224, 3.2f, "sounds/cannon.wav"}}) {
    SCOPED_TRACE(c.projectileClass);
    Gunner* attacker = gunner({100, 140});
    Projectile* shot = Projectile::create(attacker, {0, 1}, c.projectileClass);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPosition(), rp::Point(100, 148)) << "one radius along the vector from the attacker";
    EXPECT_EQ(shot->getSpeed(), c.speed);
    frames(1);
    ASSERT_TRUE(inLevel(shot)) << "it joins the level at the end of the pass";
    // The count of played sounds runs on through the whole test, so the launch is checked as a
    // difference of one rather than as a total.
    const int fired = played(c.fireSound);
    frames(1);
    EXPECT_EQ(played(c.fireSound), fired + 1) << "launched";
    EXPECT_EQ(shot->getDelayTimer(), 0);
    const float startY = shot->getPositionY();
    frames(10);
    // At 60 frames a second, ten frames take the shot 10 * 1000 / 60 = 166.7 points and the cannon
    // ball 10 * 224 / 60 = 37.3 points.
    EXPECT_NEAR(shot->getPositionY() - startY, 10 * c.speed / 60, 0.01f);
    // The ten frames already flown count towards the life time. The limit of 1000 ends the loop
    // for a projectile that never expires, and the check below then fails instead of hanging.
    int flight = 10;
    while (inLevel(shot) && flight < 1000) {
      frames(1);
      ++flight;
    }
    // A life time of 0.5 s is 30 frames and 3.2 s is 192; the tolerance of one and a half frames
    // leaves room for rounding to whole frames.
    EXPECT_NEAR(flight / 60.0f, c.lifeTime, 1.5f / 60);
    attacker->removeFromLevel();
    frames(1);
  }
}

TEST_F(ProjectileTest, ADestructorShotBlowsUpTheBarrelItTouchesWithTheTilesAroundIt) {
  struct Case {
    bool destructor;
    const char* sound;
  };
  for (const Case& c : {Case{false, "sounds/tick.wav"}, Case{true, "sounds/boom.wav"}}) {
    SCOPED_TRACE(c.destructor);
    // A destructor shot changes the map, so each case opens it afresh, and init has to follow for
    // the new level.
    open("shots");
    Projectile::init(level_.get());
    LevelObject* barrel = nullptr;
    for (LevelObject* object : objectsOf<LevelObject>()) {
      if (object->getIsDestructible()) barrel = object;
    }
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->getTileX(), 12);
    Projectile* shot = Projectile::create(gunner({200, 48}), {1, 0}, kProjectileDefault);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->getIsDestructor()) << "the profile says so";
    shot->setIsDestructor(c.destructor);
    int flight = 0;
    // Before the first frame the shot is not in the level yet, so that pass runs unconditionally;
    // afterwards the loop ends as soon as the shot is gone. Thirty frames equal its whole life
    // time, so a miss would fail the limit of 15.
    for (; flight < 30 && (flight == 0 || inLevel(shot)); ++flight) frames(1);
    EXPECT_LT(flight, 15) << "stopped by the barrel long before its life time";
    EXPECT_EQ(played(c.sound), 1);
    frames(1);
    EXPECT_EQ(inLevel(barrel), !c.destructor) << "it leaves at the end of the pass after the hit";
    // The barrel stands at column 12, row 4, so the square covers columns 11 to 13 and rows 3 to
    // 5. Columns 10 and 14 lie just outside and keep their tiles in both cases.
    const std::uint32_t present = c.destructor ? 0 : 1;
    EXPECT_EQ(gidAt("ground", 11, 5), present) << "the 3 x 3 square around the barrel";
    EXPECT_EQ(gidAt("ground", 13, 5), present);
    EXPECT_EQ(gidAt("ground", 12, 4), c.destructor ? 0u : 3u);
    EXPECT_EQ(gidAt("scenery", 11, 3), c.destructor ? 0u : 4u) << "every layer with a tile at the centre";
    EXPECT_EQ(gidAt("ground", 10, 5), 1u) << "outside the square";
    EXPECT_EQ(gidAt("scenery", 14, 4), 4u);
  }
}

TEST_F(ProjectileTest, EachClassHitsOnlyItsOwnTargets) {
  auto* bird = Enemy::create("Enemy.Bird");
  bird->setPosition({400, 150});
  level_->addObject(bird, nullptr);
  auto* cannon = Enemy::create("Enemy.Cannon");
  cannon->setPosition({500, 150});
  level_->addObject(cannon, nullptr);
  auto* crate = new Crate({600, 150});
  level_->addObject(crate, nullptr);
  Player* player = level_->getPlayer();
  Gunner* attacker = gunner({100, 150});
  struct Case {
    const char* name;
    eProjectileClass projectileClass;
    LevelObject* attacker;
    LevelObject* over;
    LevelObject* hit;
  };
  // A null hit means that the projectile lies right over the object and still finds nothing. The
  // cannon comes from Enemy::create like the bird, yet all three classes pass it by. The player is
  // a target for a grenade only when someone else threw it.
  for (const Case& c : {Case{"shot on an enemy", kProjectileDefault, attacker, bird, bird},
                        Case{"shot on a cannon", kProjectileDefault, attacker, cannon, nullptr},
                        Case{"shot on the player", kProjectileDefault, attacker, player, nullptr},
                        Case{"the player's shot on the player", kProjectileDefault, player, player, nullptr},
                        Case{"ball on the player", kProjectileCannonBall, attacker, player, player},
                        Case{"ball on an enemy", kProjectileCannonBall, attacker, bird, nullptr},
                        Case{"ball on a cannon", kProjectileCannonBall, attacker, cannon, nullptr},
                        Case{"grenade on a crate", kProjectileGrenade, attacker, crate, crate},
                        Case{"grenade on the player", kProjectileGrenade, attacker, player, player},
                        Case{"grenade on a cannon", kProjectileGrenade, attacker, cannon, nullptr},
                        Case{"grenade on its attacker", kProjectileGrenade, player, player, nullptr}}) {
    SCOPED_TRACE(c.name);
    // Carries out the removal queued by the previous case, so that its projectile is out of the
    // level before the next one is created.
    level_->addAndRemoveObjects();
    Projectile* projectile = Projectile::create(c.attacker, {0, 1}, c.projectileClass);
    ASSERT_NE(projectile, nullptr);
    if (c.projectileClass == kProjectileGrenade) {
      EXPECT_EQ(projectile->findTarget(), nullptr) << "before its launch a grenade aims at enemies only";
      // Launching by hand changes what the grenade may aim at without running frames, so nothing
      // else in the level moves between the cases.
      projectile->launch();
    }
    projectile->setPosition(c.over->getPosition());
    EXPECT_EQ(projectile->findTarget(), c.hit);
    projectile->removeFromLevel();
  }
}

TEST_F(ProjectileTest, ADeadEnemyIsNoTarget) {
  auto* bird = Enemy::create("Enemy.Bird");
  bird->setPosition({400, 150});
  level_->addObject(bird, nullptr);
  level_->addAndRemoveObjects();
  Projectile* shot = Projectile::create(gunner({100, 150}), {1, 0}, kProjectileDefault);
  ASSERT_NE(shot, nullptr);
  shot->setPosition(bird->getPosition());
  EXPECT_EQ(shot->findTarget(), bird);
  // The shot stays where it is and was just shown to find the bird, so only the death can account
  // for the null that follows.
  bird->die();
  EXPECT_EQ(shot->findTarget(), nullptr);
}

TEST_F(ProjectileTest, ADestructorCancelsAnotherProjectileAndTwoPlainOnesIgnoreEachOther) {
  Gunner* attacker = gunner({100, 150});
  struct Case {
    bool firstDestroys;
    bool secondDestroys;
    bool removed;
  };
  // One destructor is enough, whichever side it is on, and then both projectiles go. Contact is
  // reported to the first one only, so the second case shows that it also looks at the other's
  // flag.
  for (const Case& c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.firstDestroys << c.secondDestroys);
    Projectile* first = Projectile::create(attacker, {1, 0}, kProjectileDefault);
    Projectile* second = Projectile::create(attacker, {0, 1}, kProjectileCannonBall);
    ASSERT_TRUE(first && second);
    first->setIsDestructor(c.firstDestroys);
    second->setIsDestructor(c.secondDestroys);
    // Calling the handler directly makes the outcome independent of where the two projectiles fly.
    // The flags are readable at once, while the removal itself waits for the frame below.
    first->beginContact(second, nullptr);
    EXPECT_EQ(first->getRemoveOnUpdate(), c.removed);
    EXPECT_EQ(second->getRemoveOnUpdate(), c.removed);
    first->removeFromLevel();
    second->removeFromLevel();
    frames(1);
  }
}

TEST_F(ProjectileTest, AGrenadeFallsOnlyWhileItsGravityRatioIsPositive) {
  struct Case {
    const char* map;
    float ratio;
    bool falls;
    bool movesOnItsOwn;
  };
  for (const Case& c : {Case{"shots", 0.67f, true, true}, Case{"flat", 0, false, true},
                        Case{"stuck", -1, false, false}}) {
    SCOPED_TRACE(c.map);
    open(c.map);
    Projectile::init(level_.get());
    Projectile* grenade = Projectile::create(gunner({100, 140}), {1, 0.5f}, kProjectileGrenade);
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(Grenade::sGravityRatio, c.ratio);
    // The ratio itself does not become the body's gravity scale: 0.67 gives a scale of 1, while 0
    // and -1 both give 0.
    EXPECT_EQ(grenade->getBody()->GetGravityScale(), c.falls ? 1 : 0);
    // One frame to join the level and one to launch; only then may the grenade hit any target and
    // is its position a fair starting point.
    frames(2);
    const rp::Point launched = grenade->getPosition();
    EXPECT_TRUE(grenade->getAnyTarget());
    frames(6);
    const rp::Point later = grenade->getPosition();
    if (!c.movesOnItsOwn) {
      EXPECT_EQ(later, launched);
    } else if (c.falls) {
      EXPECT_GT(later.x, launched.x);
      // Thrown upwards, the grenade may still be rising after six frames, so its fall is judged
      // only after 24 more.
      frames(24);
      EXPECT_LT(grenade->getBody()->GetLinearVelocity().y, 0) << "on its way down";
    } else {
      // A speed of 480 is 8 points a frame, so six frames give 48 points across and 24 up. The
      // vector (1, 0.5) scales the speed as it stands, without being normalised first.
      EXPECT_NEAR(later.x - launched.x, 6 * 480 / 60.0f * 1.0f, 0.1f);
      EXPECT_NEAR(later.y - launched.y, 6 * 480 / 60.0f * 0.5f, 0.1f) << "straight along its vector";
    }
  }
}

TEST_F(ProjectileTest, AShotTakesTheAttackersTiltAndAVariantOfItsAnimation) {
  Gunner* attacker = gunner({100, 150});
  Projectile* left = Projectile::create(attacker, {-1, 0}, kProjectileDefault);
  Projectile* right = Projectile::create(attacker, {1, 0}, kProjectileDefault);
  ASSERT_TRUE(left && right);
  ASSERT_TRUE(left->getSprite() && right->getSprite());
  EXPECT_TRUE(left->getSprite()->isFlipX());
  EXPECT_FALSE(right->getSprite()->isFlipX());
  EXPECT_EQ(left->getZOrder(), Projectile::kProjectileZOrder);
  EXPECT_EQ(left->getTag(), kTagProjectile);
  EXPECT_EQ(left->getRadius(), 8);
  b2Fixture* fixture = left->getBody()->GetFixtureList();
  // As a sensor the fixture reports contacts but gets no push from them, so hits are left to the
  // game code.
  EXPECT_TRUE(fixture->IsSensor());
  EXPECT_EQ(fixture->GetUserData().pointer, static_cast<std::uintptr_t>(kFixtureTagSensor));
  EXPECT_TRUE(left->getBody()->IsBullet());
}

TEST_F(ProjectileTest, AtTheEndOfTheLevelProjectilesHideAndStop) {
  Projectile* shot = Projectile::create(gunner({100, 140}), {0, 1}, kProjectileCannonBall);
  ASSERT_NE(shot, nullptr);
  frames(3);
  level_->completeLevel(true);
  // Read before any further frame runs, so even one more step of flight after the completion would
  // show as a difference.
  const rp::Point stopped = shot->getPosition();
  frames(5);
  EXPECT_EQ(shot->getScaleX(), 0);
  EXPECT_EQ(shot->getPosition(), stopped);
}

TEST_F(ProjectileTest, AProjectileFiredInsideAWorldStepGetsItsBodyAfterIt) {
  Gunner* attacker = gunner({100, 150});
  // Stands in for the level as contact listener and fires on the first contact. Box2D locks the
  // world during such a callback and cannot create a body then, so the projectile has to do
  // without one for the moment.
  struct Firing : b2ContactListener {
    void BeginContact(b2Contact*) override {
      if (!shot) shot = Projectile::create(attacker, {1, 0}, kProjectileDefault);
    }
    LevelObject* attacker = nullptr;
    Projectile* shot = nullptr;
  } firing;
  firing.attacker = attacker;
  level_->getWorld()->SetContactListener(&firing);
  // The world is stepped directly instead of through frames, so the level gets no chance to finish
  // the projectile before the missing body is checked. The limit of 120 steps bounds the wait for
  // a contact.
  for (int step = 0; step < 120 && !firing.shot; ++step) level_->getWorld()->Step(kFrame, 8, 1);
  // The world keeps only a pointer to its listener, and the level needs its contacts back before
  // the frame below runs.
  level_->getWorld()->SetContactListener(level_.get());
  ASSERT_NE(firing.shot, nullptr) << "the player landing on the ground makes a contact";
  EXPECT_EQ(firing.shot->getBody(), nullptr);
  // The world is unlocked again between steps, so the body that was put off can be created now.
  level_->setUpDeferredObjects();
  ASSERT_NE(firing.shot->getBody(), nullptr);
  EXPECT_EQ(firing.shot->getLevel(), level_.get());
  frames(1);
  EXPECT_TRUE(inLevel(firing.shot));
}

}  // namespace
