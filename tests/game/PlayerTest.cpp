/*
 * Plays short scenes on small maps and checks the player's rules, from the first touch through
 * jumps, strokes, landings and pickups to harm, death and completion. Many tests bring the player
 * onto the ground with startOnTheGround, then either call one method and read its effect at once
 * or let whole frames run, since contacts and object removal need them. The boost force and the
 * god mode are static and would outlive a test, so the fixtures put them back in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/CollisionCategories.h"
#include "Game/LevelLayer.h"
#include "Game/Player.h"
#include "Game/Runner.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/scene/FiniteTimeAction.h"
#include "engine/sprites/Sprite.h"
#include "game/PlayerFixture.h"

namespace {

using Kind = LevelEvents::Kind;

class PlayerTest : public PlayerFixture {};

// Runner, Jumper and the plain player of the sports without a class of their own alike.
class PlayerStartTest : public PlayerFixture, public testing::WithParamInterface<const char*> {};

TEST_P(PlayerStartTest, TheFirstTouchOnlyStartsAndUntilThenTheBodyIsHeldStill) {
  Player& player = play(GetParam());
  ASSERT_TRUE(player.isPreTouch());
  // Each frame is compared with an exact zero: the body is held, so not even gravity may add any
  // speed.
  for (int i = 0; i < 30; ++i) {
    run(1);
    ASSERT_EQ(player.getVelocity(), rp::Point()) << "frame " << i;
  }
  EXPECT_EQ(player.getState(), kPlayerStateStanding);

  // A tap high on the screen, which would be the highest jump once running.
  tap(rp::Point(240, 300));
  EXPECT_FALSE(player.isPreTouch());
  EXPECT_EQ(player.getState(), kPlayerStateRun);
  EXPECT_TRUE(player.isAnimating(kPlayerStateRun));
  // The weakest jump on "track" gives 7.5 upwards, so a speed below 1 rules a jump out.
  EXPECT_LT(player.getVelocity().y, 1.0f) << "no jump";
  EXPECT_GE(player.getVelocity().x, player.getRunSpeed());
  // The list must hold the start and nothing else, which shows that the same touch was not also
  // used as a jump or a stroke.
  EXPECT_EQ(eventKinds(), std::vector<Kind>{Kind::kStart});
  EXPECT_FALSE(player.getHasFlown());
}

INSTANTIATE_TEST_SUITE_P(Sports, PlayerStartTest, testing::Values("track", "jump", "ski"));

TEST_F(PlayerTest, ThePlainPlayerHasNoSensorsAndNeverLands) {
  Player& player = play("ski");
  EXPECT_EQ(player.getRunSpeed(), 6.0f) << "from the profile";
  EXPECT_EQ(player.getMaxRunSpeed(), 0.0f) << "no cap unless it equalled runSpeed";
  tap(rp::Point(240, 160));
  run(60);
  // Ground contacts are counted by the foot sensor. Without one this player counts as being in the
  // air even while it runs along the floor, so it may not jump and its air time keeps growing.
  EXPECT_FALSE(player.canJump());
  EXPECT_GT(player.getAirTime(), 1.0f);
  EXPECT_FLOAT_EQ(player.getVelocity().x, 6.0f);
  // A state without an animation in the profile changes nothing, not even the collision set.
  player.doAnimation(kPlayerStateFly);
  EXPECT_EQ(player.getState(), kPlayerStateRun);
  EXPECT_EQ(player.getStateAnimation(kPlayerStateFly), nullptr);
}

// The amount is the height in points handed to doJump, and the impulse is the upward speed it must
// give to a player at rest.
struct JumpCase {
  float amount;
  float impulse;
};

class JumpImpulseTest : public PlayerFixture, public testing::WithParamInterface<JumpCase> {};

// The window is 320 points high: three quarters of it, 240, is the full jump.
TEST_P(JumpImpulseTest, TheJumpGrowsWithTheAmountUpToThreeQuartersOfTheWindow) {
  Player& player = play("track");
  startOnTheGround(player);
  // From a standstill the speed after the jump is exactly what the jump added, with no running
  // speed mixed in.
  player.setVelocity(rp::Point());
  player.doJump(kFrame, GetParam().amount);
  EXPECT_NEAR(player.getVelocity().y, GetParam().impulse, 1e-4f);
  EXPECT_EQ(player.getVelocity().x, 0.0f);
  EXPECT_EQ(player.getState(), kPlayerStateJump);
  EXPECT_EQ(played("sounds/jump.wav"), 1);
  EXPECT_EQ(eventKinds().back(), Kind::kJump);
}

// The speed rises evenly from 7.5 at 0 to 11.25 at 240, so 120 gives 7.5 + 3.75 × 120 / 240 =
// 9.375. An amount of 480 is cut to 240 and gives no more than that.
INSTANTIATE_TEST_SUITE_P(Amounts, JumpImpulseTest,
                         testing::Values(JumpCase{0, 7.5f}, JumpCase{120, 9.375f}, JumpCase{240, 11.25f},
                                         JumpCase{480, 11.25f}));

TEST_F(PlayerTest, AFlyStrokeFacingLeftPushesLeft) {
  Player& player = play("track");
  startOnTheGround(player);
  player.setVelocity(rp::Point());
  // The direction of the stroke is read from the sprite's flip, so turning the sprite is enough to
  // turn the push.
  player.getSprite()->setFlipX(true);
  player.doFly(kFrame);
  EXPECT_NEAR(player.getVelocity().x, -Player::kBoostForce, 1e-5f);
  EXPECT_NEAR(player.getVelocity().y, player.getFlyPower(), 1e-5f);
  EXPECT_TRUE(player.getHasFlown());
  EXPECT_FALSE(player.canFly()) << "one stroke per jump";
  EXPECT_TRUE(player.isAnimating(kPlayerStateFly));
  EXPECT_EQ(played("sounds/fly.wav"), 1);
}

TEST_F(PlayerTest, ADiveIsAPushForwardAndStronglyDown) {
  Player& player = play("track");
  startOnTheGround(player);
  // High above the ground, so that no contact changes the velocity during the step below.
  placeAt(player, 300, 250);
  player.doDive(kFrame);
  // The dive works as a force, which becomes speed only when the world steps. Stepping the world
  // directly leaves out what the level itself does in a frame.
  player.getBody()->GetWorld()->Step(kFrame, 8, 1);
  EXPECT_NEAR(player.getVelocity().x, 5.0f * kFrame, 1e-4f);
  // The dive's -50 and gravity's -15 act together for one frame, hence both are multiplied by its
  // length.
  EXPECT_NEAR(player.getVelocity().y, (-50.0f - 15.0f) * kFrame, 1e-4f);
}

// What protects the player from an enemy's touch and a deadly block.
enum class Protection { kNone, kInvincible, kGod };

// The flag picks the source of the harm: an attack by an enemy object if set, the deadly block of
// the map if not.
struct HarmCase {
  Protection protection;
  bool enemy;
};

class HarmTest : public PlayerFixture, public testing::WithParamInterface<HarmCase> {
 protected:
  // Runs even when a fatal assertion has ended the test early, so the static god mode cannot leak
  // into the tests that follow.
  void TearDown() override {
    LevelLayer::kIsGod = false;
    PlayerFixture::TearDown();
  }
};

TEST_P(HarmTest, InvincibilityAndGodModeKeepThePlayerAlive) {
  const HarmCase& c = GetParam();
  Player& player = play("track");
  startOnTheGround(player);
  if (c.protection == Protection::kInvincible) player.pickup(pickupOfType(kPickupInvincible));
  LevelLayer::kIsGod = c.protection == Protection::kGod;
  if (c.enemy) {
    // The enemy never joins the level; a bare object with the enemy's tag is enough for
    // attackedBy. The release below gives back the reference that came with new.
    auto* enemy = new LevelObject();
    enemy->setTag(kTagEnemy);
    // The return value tells whether the attack took effect, so it is false under either
    // protection.
    EXPECT_EQ(player.attackedBy(enemy), c.protection == Protection::kNone);
    enemy->release();
    run(1);
  } else {
    // Onto the deadly block at tiles 48 and 49.
    placeAt(player, 48.5f * 32, 120);
    run(2);
  }
  const bool dies = c.protection == Protection::kNone;
  EXPECT_EQ(player.isAlive(), !dies);
  // The player has a single point of health, so one harm uses it all up.
  EXPECT_EQ(player.getHealth(), dies ? 0 : 1);
  EXPECT_EQ(level_->getIsComplete(), dies);
  if (dies) {
    EXPECT_EQ(std::string(player.getDeathCause()), c.enemy ? "attack" : "death");
    EXPECT_EQ(player.getState(), kPlayerStateDie);
    EXPECT_EQ(played("sounds/die.wav"), 1);
    EXPECT_EQ(played("sounds/lose.wav"), 1);
    const std::vector<Kind> kinds = eventKinds();
    // The next line reads the second last entry, so a shorter list has to stop the test here.
    ASSERT_GE(kinds.size(), 2u);
    // The death is recorded first and the end of the level, which it brings about, after it.
    // Earlier events such as the start may precede them, so only the last two are compared.
    EXPECT_EQ(kinds[kinds.size() - 2], Kind::kDeath);
    EXPECT_EQ(kinds.back(), Kind::kComplete);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HarmTest,
                         testing::Values(HarmCase{Protection::kNone, true}, HarmCase{Protection::kNone, false},
                                         HarmCase{Protection::kInvincible, true},
                                         HarmCase{Protection::kInvincible, false}, HarmCase{Protection::kGod, true},
                                         HarmCase{Protection::kGod, false}));

TEST_F(PlayerTest, ADeadPlayerStopsAndDiesOnlyOnce) {
  Player& player = play("track");
  startOnTheGround(player);
  placeAt(player, 48.5f * 32, 120);
  run(2);
  ASSERT_FALSE(player.isAlive());
  EXPECT_EQ(player.getVelocity().x, 0.0f);
  // A second cause in a later frame changes nothing.
  placeAt(player, 300, -100);
  run(1);
  // A living player this far down would die of "fall". The unchanged cause shows that a dead
  // player is not put through a second death.
  EXPECT_EQ(std::string(player.getDeathCause()), "death");
  EXPECT_EQ(played("sounds/die.wav"), 1);
  // The level completed by dying, and it must still count as lost.
  EXPECT_EQ(level_->getIsCompleteSuccess(), false);
}

TEST_F(PlayerTest, APlayerBelowTheLevelDiesOfTheFallAtTheNextFrame) {
  Player& player = play("track");
  startOnTheGround(player);
  placeAt(player, 300, -10);
  player.updateBody();
  run(1);
  EXPECT_FALSE(player.isAlive());
  EXPECT_EQ(std::string(player.getDeathCause()), "fall");
}

// A player whose profile would let it fall when dead.
class FallingRunner : public Runner {
 public:
  FallingRunner() { fallWhenDead = true; }
};

TEST_F(PlayerTest, WithFallWhenDeadTheDeadPlayerFallsThroughTheDeathAreas) {
  load("track");
  auto* faller = new FallingRunner();
  // The extra reference keeps the player valid for the checks below whatever the level does with
  // it, and the release at the end of the test pairs with it.
  faller->retain();
  rp::Dictionary* properties = rp::Dictionary::create();
  // Position and size are passed as text, so the numbers have to be wrapped in strings.
  for (const auto& [key, value] : {std::pair{"x", "600"}, {"y", "250"}, {"width", "32"}, {"height", "32"}}) {
    properties->setObject(rp::String::create(value), key);
  }
  level_->addObject(faller, properties);
  // Carries out the queued addition now instead of in a later frame, because the next line already
  // needs the body.
  level_->addAndRemoveObjects();
  // Some sideways speed is given first, so that its loss can be seen after the death.
  faller->getBody()->SetLinearVelocity(b2Vec2(3, 0));
  // The attacker may be null, and the attack is deadly all the same.
  faller->attackedBy(nullptr);
  EXPECT_FALSE(faller->isAlive());
  // The level's completion then stops it sideways, as every player that stops on completion.
  EXPECT_EQ(faller->getVelocity(), rp::Point(0, -10));
  // The level's first frame runs no physics step, so the object pass comes at the second.
  run(2);
  for (const auto& child : level_->getObjectLayer()->getChildren()) {
    auto* object = dynamic_cast<LevelObject*>(child.get());
    EXPECT_FALSE(object && object->getIsDeath()) << "the shared death object is gone";
  }
  run(10);
  // Death itself sets the fall to 10 a second. A higher speed ten frames later shows that nothing
  // holds the body and gravity still acts on it.
  EXPECT_LT(faller->getVelocity().y, -10.0f) << "it keeps falling under gravity";
  faller->release();
}

TEST_F(PlayerTest, PickupsStartTheirTimersAndTheStarShowsItsOverlayUntilItRunsOut) {
  Player& player = play("track");
  startOnTheGround(player);
  ASSERT_NE(player.getInvincibleSprite(), nullptr);
  // The overlay exists from the beginning and is merely hidden, so picking up the star only has to
  // switch it on.
  EXPECT_FALSE(player.getInvincibleSprite()->isVisible());

  player.pickup(pickupOfType(kPickupFeather));
  EXPECT_FLOAT_EQ(player.getFeatherTimer(), 2.5f) << "the profile's boostTime";
  player.pickup(pickupOfType(kPickupInvincible));
  EXPECT_FLOAT_EQ(player.getInvincibleTimer(), 5.0f) << "the profile's invincibleTime";
  EXPECT_TRUE(player.getInvincibleSprite()->isVisible());
  EXPECT_EQ(played("sounds/pickup.wav"), 2);
  ASSERT_FALSE(audio().playedEffects().empty());
  // The star's own sound starts after the common pickup sound and is therefore the last entry. It
  // loops, so something has to stop it when the time is up.
  EXPECT_EQ(audio().playedEffects().back().file, "sounds/invincible.wav");
  EXPECT_TRUE(audio().playedEffects().back().loop);

  // Removal waits for the level's object pass, so one frame has to go by before the feather is
  // gone.
  run(1);
  EXPECT_EQ(pickupOfType(kPickupFeather), nullptr) << "picked-up objects leave the level";
  // These 300 frames and the one above outlast the 5 s of the star, and with it the 2.5 s of the
  // feather. Both timers must then rest at exactly 0 and not run on below it.
  run(5 * 60);
  EXPECT_EQ(player.getFeatherTimer(), 0.0f);
  EXPECT_EQ(player.getInvincibleTimer(), 0.0f);
  EXPECT_FALSE(player.getInvincibleSprite()->isVisible());
  EXPECT_FALSE(audio().stoppedEffects().empty()) << "the looping sound ends";
  const auto& events = level_->getEvents().getEvents();
  std::vector<std::string> types;
  for (const auto& event : events) {
    // The list holds other events too, such as the start, so the pickups are filtered out; their
    // order is kept and compared.
    if (event.kind == Kind::kPickup) types.push_back(event.detail);
  }
  EXPECT_EQ(types, (std::vector<std::string>{"feather", "invincible"}));
}

// One air time on each side of the limit: 0.2 s lands silently, 0.3 s is heard.
struct LandingCase {
  float airTime;
  int landSounds;
};

class LandingTest : public PlayerFixture, public testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, OnlyALongerTimeInTheAirMakesALandingSound) {
  Player& player = play("track");
  startOnTheGround(player);
  // The stroke marks the player as having flown and leaves the running animation, which gives
  // onLanded something to undo.
  player.doFly(kFrame);
  // The landing at the start may already have made this sound, so only the difference is checked
  // later.
  const int before = played("sounds/land.wav");
  player.setAirTime(GetParam().airTime);
  // Called directly, so that the air time set just before is the one judged and no frame can
  // change it in between.
  player.onLanded();
  EXPECT_EQ(played("sounds/land.wav") - before, GetParam().landSounds);
  EXPECT_FALSE(player.getHasFlown()) << "a landing allows the next stroke";
  EXPECT_TRUE(player.isAnimating(kPlayerStateRun));
}

INSTANTIATE_TEST_SUITE_P(AirTimes, LandingTest, testing::Values(LandingCase{0.2f, 0}, LandingCase{0.3f, 1}));

TEST_F(PlayerTest, TheFootSensorCountsTheGroundAndAnEndNeverCountedLeavesZero) {
  Player& player = play("track");
  startOnTheGround(player);
  EXPECT_GE(player.getGroundContacts(), 1);
  EXPECT_EQ(player.getHeadContacts(), 0);
  b2Contact* ground = nullptr;
  for (b2ContactEdge* edge = player.getBody()->GetContactList(); edge; edge = edge->next) {
    // Which of the two bodies Box2D lists as A is not fixed, so the player's fixture is looked for
    // on both sides.
    b2Fixture* mine = edge->contact->GetFixtureA()->GetBody() == player.getBody() ? edge->contact->GetFixtureA()
                                                                                 : edge->contact->GetFixtureB();
    // Box2D keeps a contact as soon as the bounding boxes overlap; IsTouching leaves out those
    // whose shapes do not meet.
    if (edge->contact->IsTouching() && mine->GetUserData().pointer == kFixtureTagFoot) ground = edge->contact;
  }
  ASSERT_NE(ground, nullptr);
  const int counted = player.getGroundContacts();
  // Two more ends than were counted. If the counter went below zero it would now stand at -2, and
  // the next beginning would bring it only to -1 although the player is on the ground.
  for (int i = 0; i < counted + 2; ++i) player.endContact(ground);
  EXPECT_EQ(player.getGroundContacts(), 0);
  player.beginContact(ground);
  EXPECT_EQ(player.getGroundContacts(), 1);
}

// The touching contacts of the player's foot sensor with tile bodies, as Box2D has them.
int footContactsWithTiles(Player& player) {
  int count = 0;
  for (b2ContactEdge* edge = player.getBody()->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    const bool mineIsA = contact->GetFixtureA()->GetBody() == player.getBody();
    b2Fixture* mine = mineIsA ? contact->GetFixtureA() : contact->GetFixtureB();
    b2Fixture* partner = mineIsA ? contact->GetFixtureB() : contact->GetFixtureA();
    // A tile is known by the zero user data of its body, which leaves out contacts with the death
    // area and other level objects.
    if (contact->IsTouching() && mine->GetUserData().pointer == kFixtureTagFoot &&
        partner->GetBody()->GetUserData().pointer == 0) {
      ++count;
    }
  }
  return count;
}

TEST_F(PlayerTest, RunningOffADeathAreaUnderTheStarLeavesTheGroundCountedInFull) {
  // The death area lies level with the floor, so the foot sensor leaves it while on the tiles.
  Player& player = play("bed");
  startOnTheGround(player);
  // The star lets the player cross the deadly tiles alive, so it meets the area's contacts and
  // leaves them again.
  player.pickup(pickupOfType(kPickupInvincible));
  // The frame count bounds the loop, so a runner that gets stuck fails the test instead of hanging
  // it. The goal, 24 × 32 = 768 points, lies well past the area's right edge at 640.
  int frames = 0;
  while (player.getPositionX() < 24 * 32 && ++frames < 300) run(1);
  ASSERT_LT(frames, 300) << "the runner crosses the death area";
  ASSERT_TRUE(player.isAlive());
  for (int i = 0; i < 30; ++i) {
    run(1);
    // Box2D's own contacts serve as the reference. If the end of the area's contact were taken off
    // without having been counted, the player's number would be too low and it could not jump from
    // firm ground.
    ASSERT_EQ(player.getGroundContacts(), footContactsWithTiles(player)) << "frame " << i << " off the area";
    ASSERT_TRUE(player.canJump());
  }
}

TEST_F(PlayerTest, TheCollisionSetOfTheStateIsTheOnlySolidOneAndStandingIsShownAtTheStart) {
  Player& player = play("track");
  ASSERT_NE(player.getStateFixture(0), nullptr);
  EXPECT_TRUE(player.getIsStanding());
  EXPECT_TRUE(player.isSolid());
  for (b2Fixture* fixture = player.getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    // Exactly one fixture, the default body shape, is solid. The others, the foot sensor among
    // them, only report contacts and must not push.
    EXPECT_EQ(fixture->IsSensor(), fixture != player.getStateFixture(0));
  }
  EXPECT_EQ(player.getStateAnimation(kPlayerStateFreeze), nullptr) << "the profile has no freeze";
  EXPECT_EQ(player.getTag(), kTagPlayer);
}

TEST_F(PlayerTest, CompletionStopsThePlayerAndDances) {
  Player& player = play("track");
  startOnTheGround(player);
  run(5);
  ASSERT_GT(player.getVelocity().x, 0.0f);
  level_->completeLevel(true);
  // No frame has run since the call, so completion has to stop the player and start the dance at
  // once. The ten frames further down show that running does not set in again.
  EXPECT_EQ(player.getVelocity().x, 0.0f);
  EXPECT_EQ(player.getState(), kPlayerStateDance);
  EXPECT_EQ(played("sounds/win.wav"), 1);
  run(10);
  EXPECT_EQ(player.getVelocity().x, 0.0f) << "the completion branch moves it no more";
  EXPECT_TRUE(player.isAlive());
}

TEST_F(PlayerTest, ABoostForceInAnyProfileDrivesTheStrokesOfEveryLaterPlayer) {
  // Loading this player writes the boost force of its profile into a static field that all players
  // share.
  play("ski");
  EXPECT_EQ(Player::kBoostForce, 5.0f);
  // The first level is gone before the second is loaded, but the static force outlives it.
  level_.reset();
  Player& runner = play("track");
  startOnTheGround(runner);
  runner.setVelocity(rp::Point());
  runner.doFly(kFrame);
  EXPECT_NEAR(runner.getVelocity().x, 5.0f, 1e-5f) << "the Runner's profile has no boostForce";
}

TEST_F(PlayerTest, AnAttackDuringAJumpPlaysTheAirAttackUnderTheAttackTag) {
  Player& player = play("track");
  startOnTheGround(player);
  // The profile's "attack" has three frames of 0.1 s, its "attackAir" two.
  const auto attackDuration = [&player] {
    // Gives 0 when nothing runs under the attack tag or the action has no finite duration, so a
    // missing animation shows up as a wrong number and not as a null access.
    const auto* action = dynamic_cast<const rp::FiniteTimeAction*>(player.getSprite()->getActionByTag(kPlayerStateAttack));
    return action ? action->getDuration() : 0.0f;
  };
  player.doAnimation(kPlayerStateAttack);
  EXPECT_NEAR(attackDuration(), 0.3f, 1e-5f);
  // The state before the attack picks the variant: after a jump the two frames of "attackAir" run
  // for 2 × 0.1 = 0.2 s, otherwise the three of "attack" for 0.3 s. Both use the same tag, so the
  // lambda finds either.
  player.doAnimation(kPlayerStateJump);
  player.doAnimation(kPlayerStateAttack);
  EXPECT_NEAR(attackDuration(), 0.2f, 1e-5f);
  EXPECT_EQ(player.getState(), kPlayerStateAttack);
  EXPECT_FALSE(player.isAnimating(kPlayerStateJump)) << "the state animations replace each other";
}

TEST_F(PlayerTest, CustomFixturesGiveStatesTheirOwnShapesAndOneSolidAtATime) {
  Player& player = play("track");
  // Taken before the shapes are replaced. From then on it is only compared as an address and not
  // followed, since the fixture may no longer exist.
  b2Fixture* box = player.getStateFixture(0);
  player.customizeFixtures();
  b2Fixture* standing = player.getStateFixture(kPlayerStateStanding);
  b2Fixture* jumping = player.getStateFixture(kPlayerStateJump);
  ASSERT_NE(standing, box) << "the standing entry replaces the default body fixture";
  ASSERT_EQ(standing->GetType(), b2Shape::e_circle) << "equal width and height make a circle";
  EXPECT_FLOAT_EQ(standing->GetShape()->m_radius, 0.5f);
  ASSERT_EQ(jumping->GetType(), b2Shape::e_polygon);
  EXPECT_EQ(player.getStateCollision(kPlayerStateJump), kPlayerStateJump);
  EXPECT_EQ(player.getStateCollision(kPlayerStateRun), 0) << "states without an entry keep the default set";
  EXPECT_TRUE(player.getIsStanding());
  EXPECT_FALSE(standing->IsSensor());
  EXPECT_TRUE(jumping->IsSensor());
  // The change of state swaps the solid shape within the call, without a physics step. Two solid
  // shapes at once would both collide, and none would let the player sink through the ground.
  player.doAnimation(kPlayerStateJump);
  EXPECT_TRUE(standing->IsSensor());
  EXPECT_FALSE(jumping->IsSensor());
  // Going back to standing has to undo the swap in the same way.
  player.standStill(false);
  EXPECT_FALSE(standing->IsSensor());
  EXPECT_TRUE(jumping->IsSensor());
}

TEST_F(PlayerTest, ShotsFollowTheFacingAndTheSpritesTilt) {
  Player& player = play("track");
  // With null passed in, the direction comes from the sprite alone: its flip gives left or right,
  // and its rotation tilts the result.
  const b2Vec2 ahead = player.getFireDirection(nullptr);
  EXPECT_NEAR(ahead.x, 1, 1e-6f);
  EXPECT_NEAR(ahead.y, 0, 1e-6f);
  player.getSprite()->setFlipX(true);
  player.getSprite()->setRotation(90);
  const b2Vec2 turned = player.getFireDirection(nullptr);
  // Facing left, then turned a quarter clockwise: up.
  EXPECT_NEAR(turned.x, 0, 1e-5f);
  EXPECT_NEAR(turned.y, 1, 1e-5f);

  Projectile::init(level_.get());
  player.getSprite()->setRotation(0);
  placeAt(player, 600, 200);
  player.updateBody();
  ASSERT_TRUE(player.fire(kProjectileDefault));
  // A shot is queued like other new objects and reaches the object layer only here, so the search
  // below would find nothing without this call.
  level_->addAndRemoveObjects();
  const Projectile* shot = nullptr;
  for (const auto& child : level_->getObjectLayer()->getChildren()) {
    if (auto* projectile = dynamic_cast<const Projectile*>(child.get())) shot = projectile;
  }
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getAttacker(), &player);
  // The sprite is still flipped from above while its rotation is back at 0, so the shot has to go
  // straight left.
  EXPECT_NEAR(shot->getVector().x, -1, 1e-5f) << "a player facing left shoots left";
}

}  // namespace
