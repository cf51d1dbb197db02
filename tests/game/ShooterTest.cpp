/*
 * Plays the "shoot" level frame by frame and checks how tilt, touches and HUD buttons move the
 * shooter. Input goes in through didAccelerate, the level's touch handlers or the HUD's button
 * handlers, and run() then steps the frames in which it takes effect; velocities, timers, fixtures
 * and the level's event list are read afterwards. Tests begin with walk(), which brings the
 * shooter to the ground, because a swipe means a jump there and a fly stroke in the air. The HUD
 * tests run the same level from a temporary copy of the content with a HUD added to its profile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "Game/HudLayer.h"
#include "Game/LevelEvents.h"
#include "Game/Projectile.h"
#include "Game/Shooter.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/ControlButton.h"
#include "game/SportFixture.h"
#include "support/TestSupport.h"

namespace {

class ShooterFixture : public SportFixture {
 protected:
  using SportFixture::SportFixture;

  // On the ground after its first frames; the shooter needs no start touch.
  Shooter& walk() {
    Player& player = play("shoot");
    // typeid on a reference gives the dynamic type, so this confirms the exact class that the
    // static_cast below relies on.
    EXPECT_EQ(typeid(player), typeid(Shooter));
    auto& shooter = static_cast<Shooter&>(player);
    // Landing may take up to 120 frames, two seconds; the loop ends at the first frame in which a
    // jump is possible.
    for (int i = 0; i < 120 && !shooter.canJump(); ++i) run(1);
    EXPECT_TRUE(shooter.canJump());
    return shooter;
  }

  // A touch that ends `rise` points above where it began, two frames later.
  void swipe(float rise) {
    level_->onTouchBegan(rp::Point(200, 100));
    run(2);
    level_->onTouchEnded(rp::Point(200, 100 + rise));
  }
};

class ShooterTest : public ShooterFixture {};

// The factor is (tilt - 0.1) / 0.1, held at 1 from a tilt of 0.2 on, and the speed is 5 times
// that. A tilt of 0.15 gives 0.5 and 2.5, and 0.19 gives 0.9 and 4.5.
TEST_F(ShooterTest, TheTiltRampsTheSpeedPastADeadZone) {
  struct Case {
    float tilt;
    float factor;
    float speed;
  };
  for (const Case& c : {Case{0.15f, 0.5f, 2.5f}, Case{0.25f, 1, 5}, Case{0.1f, 0, 0}, Case{0.19f, 0.9f, 4.5f}}) {
    Shooter& shooter = walk();
    EXPECT_FALSE(shooter.isPreTouch()) << "active from the first frame";
    shooter.didAccelerate(c.tilt);
    // At exactly 0.1 the tilt is still stored although its factor is 0; a smaller tilt such as
    // 0.05 is stored as 0, as the next test shows.
    EXPECT_EQ(shooter.getTiltX(), c.tilt);
    EXPECT_NEAR(shooter.getTiltFactor(), c.factor, 1e-5f) << c.tilt;
    run(1);
    EXPECT_NEAR(shooter.getVelocity().x, c.speed, 1e-4f) << c.tilt;
  }
}

TEST_F(ShooterTest, WithoutSteeringTheWalkCoastsToAStopAndStands) {
  Shooter& shooter = walk();
  shooter.didAccelerate(0.3f);
  run(5);
  ASSERT_FLOAT_EQ(shooter.getVelocity().x, 5.0f);
  EXPECT_TRUE(shooter.isAnimating(kPlayerStateRun));
  shooter.didAccelerate(0.05f);
  EXPECT_EQ(shooter.getTiltX(), 0.0f) << "within the dead zone";
  float before = shooter.getVelocity().x;
  int frames = 0;
  // The limit of 200 frames keeps the test from hanging if the speed never reaches zero.
  while (before > 0 && frames < 200) {
    run(1);
    ++frames;
    const float now = shooter.getVelocity().x;
    // The last step drops a small remaining speed straight to zero, so the ratio of 0.95 does not
    // hold for it.
    if (now != 0) {
      EXPECT_NEAR(now, before * 0.95f, 0.02f) << frames;
    }
    before = now;
  }
  EXPECT_EQ(before, 0.0f);
  // 5 × 0.95^n drops below 0.2 after 63 frames; ground friction adds a little.
  EXPECT_GT(frames, 50);
  EXPECT_LE(frames, 65);
  // Standing is looked for one frame after the speed has become zero.
  run(1);
  EXPECT_TRUE(shooter.getIsStanding());
}

TEST_F(ShooterTest, TiltingTheOtherWayTurnsTheSpriteAndTheWalk) {
  Shooter& shooter = walk();
  shooter.didAccelerate(0.5f);
  run(2);
  ASSERT_GT(shooter.getVelocity().x, 0);
  EXPECT_FALSE(shooter.getSprite()->isFlipX());
  // The sprite flips inside didAccelerate itself, while the velocity changes with the next frame,
  // from 5 to -5 without passing through a ramp.
  shooter.didAccelerate(-0.5f);
  EXPECT_TRUE(shooter.getSprite()->isFlipX());
  run(1);
  EXPECT_FLOAT_EQ(shooter.getVelocity().x, -5.0f);
  EXPECT_EQ(shooter.getRunSpeed(), -5.0f);
}

TEST_F(ShooterTest, UpwardSwipesJumpThenFlyOnceWhileOthersDoNothing) {
  Shooter& shooter = walk();
  // The change of vertical speed that gravity makes in one frame, with its sign, so it is added in
  // the sums below.
  const float g = gravity() / 60;
  swipe(-40);
  run(1);
  EXPECT_NEAR(shooter.getVelocity().y, 0, 1e-3f) << "a downward swipe does not jump";
  EXPECT_FALSE(shooter.isAnimating(kPlayerStateJump));
  swipe(40);
  run(1);
  // The largest jump: the swipe counts as a touch at the window's top. The impulse acts at once,
  // after the frame's step.
  EXPECT_NEAR(shooter.getVelocity().y, 11.25f, 1e-3f);
  EXPECT_TRUE(shooter.isAnimating(kPlayerStateJump));
  // The shooter has to be off the ground before the next swipe, or that swipe would count as
  // another jump and not as a fly stroke.
  run(10);
  ASSERT_FALSE(shooter.canJump());
  const float rising = shooter.getVelocity().y;
  swipe(40);
  run(1);
  EXPECT_TRUE(shooter.getHasFlown());
  EXPECT_TRUE(shooter.isAnimating(kPlayerStateFly));
  // Gravity acts for three frames after `rising` was read: two inside swipe() and one in run(1).
  // The stroke itself adds 6.
  EXPECT_NEAR(shooter.getVelocity().y, rising + 6.0f + 3 * g, 1e-3f) << "one fly stroke";
  const float flown = shooter.getVelocity().y;
  swipe(40);
  run(1);
  EXPECT_NEAR(shooter.getVelocity().y, flown + 3 * g, 1e-3f) << "one stroke per jump";
}

// Presses three times: without a feather, with one for a second, and again for half a second. The
// timer stands still between presses, and each press that uses the jetpack logs a single event
// however many frames it lasts.
TEST_F(ShooterTest, ALongPressIsAJetpackOnlyWithAFeatherWhichRunsDownOnlyWhileUsed) {
  Shooter& shooter = walk();
  level_->onTouchBegan(rp::Point(200, 100));
  run(60);
  EXPECT_NEAR(shooter.getVelocity().y, 0, 1e-3f) << "no feather, no jetpack";
  // The first press ends before the feather is picked up, so the later jetpack comes from a press
  // of its own.
  level_->onTouchEnded(rp::Point(200, 100));
  // The feather lies at tile 20, on the ground.
  placeAt(shooter, 20 * 32 + 16, 119);
  run(3);
  ASSERT_FLOAT_EQ(shooter.getFeatherTimer(), 3.0f);
  run(60);
  EXPECT_FLOAT_EQ(shooter.getFeatherTimer(), 3.0f) << "unused, it does not run down";
  level_->onTouchBegan(rp::Point(200, 100));
  run(60);
  // Held for a second, of which the first 200 ms are not yet a long press.
  EXPECT_NEAR(shooter.getFeatherTimer(), 3.0f - 0.8f, 2.0f / 60);
  EXPECT_GT(shooter.getPositionY(), 140.0f) << "it rose";
  EXPECT_LE(shooter.getVelocity().y, 5.0f) << "the profile's maxVelocityY";
  EXPECT_TRUE(shooter.isAnimating(kPlayerStateFly));
  EXPECT_EQ(eventsOf(LevelEvents::Kind::kFly), (std::vector<std::string>{"jetpack"})) << "one for the press";
  level_->onTouchEnded(rp::Point(200, 100));
  const float left = shooter.getFeatherTimer();
  run(30);
  EXPECT_FLOAT_EQ(shooter.getFeatherTimer(), left);
  level_->onTouchBegan(rp::Point(200, 100));
  // Thirty frames are 500 ms, well past the 200 ms a long press needs, so this press logs an event
  // too.
  run(30);
  level_->onTouchEnded(rp::Point(200, 100));
  EXPECT_EQ(eventsOf(LevelEvents::Kind::kFly), (std::vector<std::string>{"jetpack", "jetpack"}))
      << "one more for the next press";
}

// getStateCollision maps a state to the index of the fixture it uses: the jump to its own, the
// other states to 1. Both fixtures stay on the body, and a change of state swaps which of them is
// a sensor, so one of the two collides at a time.
TEST_F(ShooterTest, EveryStateUsesTheBodyBoxButTheJumpWhichHasItsOwnShape) {
  Shooter& shooter = walk();
  EXPECT_EQ(shooter.getStateFixture(0), nullptr);
  EXPECT_FALSE(shooter.isSolid()) << "no standing shape of its own";
  b2Fixture* box = shooter.getStateFixture(1);
  b2Fixture* jump = shooter.getStateFixture(kPlayerStateJump);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(jump, nullptr);
  for (int state = 0; state < kPlayerStateCount; ++state) {
    EXPECT_EQ(shooter.getStateCollision(state), state == kPlayerStateJump ? kPlayerStateJump : 1) << state;
  }
  EXPECT_FALSE(box->IsSensor());
  EXPECT_TRUE(jump->IsSensor());
  swipe(40);
  run(1);
  ASSERT_TRUE(shooter.isAnimating(kPlayerStateJump));
  EXPECT_TRUE(box->IsSensor());
  EXPECT_FALSE(jump->IsSensor());
  // The collision width is in metres: half of it times 32 gives the radius in points.
  EXPECT_NEAR(shooter.getRadius(), shooter.getCollisionWidth() * 0.5f * 32, 1e-3f);
}

// The shooter is placed with a gap of 0.015 m to the wall. The side sensor reaches 0.01 + 0.02 =
// 0.03 m and touches it; the foot sensor reaches -0.012 + 0.02 = 0.008 m and does not, so the wall
// cannot pass for ground and canJump() stays false.
TEST_F(ShooterTest, AWallInTheAirStopsTheWalkUntilTheNextTilt) {
  Shooter& shooter = walk();
  // The wall at tile 40 stands five tiles high; the side sensor reaches 0.01 m beyond the box,
  // the foot sensor stays 0.012 m inside it, and Box2D's skins add 0.02 m to both.
  placeAt(shooter, 40 * 32 - (Player::kPlayerWidth / 2 + 0.015f) * 32, 200);
  shooter.didAccelerate(0.3f);
  run(1);
  ASSERT_GT(shooter.getRightContacts(), 0);
  ASSERT_FALSE(shooter.canJump());
  EXPECT_EQ(shooter.getVelocity().x, 0.0f);
  // The contact clears the factor and not just the velocity, which is why landing alone does not
  // start the walk again.
  EXPECT_EQ(shooter.getTiltFactor(), 0.0f);
  for (int i = 0; i < 120 && !shooter.canJump(); ++i) run(1);
  ASSERT_TRUE(shooter.canJump());
  EXPECT_EQ(shooter.getVelocity().x, 0.0f) << "still stopped: no tilt event since";
  shooter.didAccelerate(0.3f);
  run(1);
  EXPECT_FLOAT_EQ(shooter.getVelocity().x, 5.0f) << "on the ground it keeps pushing";
}

TEST_F(ShooterTest, ATapFiresWhereTheShooterFaces) {
  Shooter& shooter = walk();
  for (float tilt : {0.3f, -0.3f}) {
    shooter.didAccelerate(tilt);
    // Levelling the tilt takes the steering away but leaves the facing, so the shot's direction
    // comes from the last turn.
    shooter.didAccelerate(0);
    // The shot of the first round may still be in the level, so the second round counts from what
    // is already there.
    const std::size_t before = objectsOf<Projectile>().size();
    tap();
    // The tap counts when the finger is lifted; the next update fires.
    run(1);
    const std::vector<Projectile*> shots = objectsOf<Projectile>();
    ASSERT_EQ(shots.size(), before + 1) << tilt;
    EXPECT_EQ(shots.back()->getProjectileClass(), kProjectileDefault);
    EXPECT_EQ(shots.back()->getVector().x, tilt > 0 ? 1.0f : -1.0f) << tilt;
    EXPECT_FALSE(shooter.getHasFlown()) << "a tap neither jumps nor flies";
  }
  std::vector<int> left;
  for (const auto& event : level_->getEvents().getEvents()) {
    if (event.kind == LevelEvents::Kind::kFire) left.push_back(event.amount);
  }
  EXPECT_EQ(eventsOf(LevelEvents::Kind::kFire), (std::vector<std::string>{"Projectile", "Projectile"}));
  EXPECT_EQ(left, (std::vector<int>{-1, -1})) << "rounds that never run out";
}

// The sports content with a HUD: a walk-left button in slot 0, a walk-right one in slot 4 and the
// progress bar, with the pictures of tests/data/game/hud.
class ShooterHudContent {
 protected:
  ShooterHudContent() {
    namespace fs = std::filesystem;
    // The content is copied because the profile is rewritten below, and the shared test data has
    // to stay as it is.
    fs::copy(rptest::testData("game/sports"), content_.path(), fs::copy_options::recursive);
    fs::copy(rptest::testData("game/hud/art/hud"), content_.file("art/hud"), fs::copy_options::recursive);
    const std::string profile = rptest::readText(content_.file("art/profiles/App profile.plist"));
    const std::string hud =
        "<key>hud</key><dict><key>ll</key><string>hud/button.png</string><key>ll2</key>"
        "<string>hud/button.png</string><key>bar</key><string>hud/bar.png</string><key>fill</key>"
        "<string>hud/fill.png</string></dict>";
    const std::string marker = "<key>levels</key>";
    std::string withHud = profile;
    // The HUD entry goes right before the "levels" key and so lands in the same dictionary. If the
    // marker were absent, find() would return npos and insert() would throw std::out_of_range.
    withHud.insert(withHud.find(marker), hud);
    content_.write("art/profiles/App profile.plist", withHud);
  }

  rptest::TempDir content_;
};

// The order of the bases matters: ShooterHudContent is built first, so content_ exists when the
// constructor passes its path to ShooterFixture, and it is destroyed last, after the level that
// was loaded from it.
class ShooterHudTest : public ShooterHudContent, public ShooterFixture {
 protected:
  ShooterHudTest() : ShooterFixture(content_.path().string()) {}

  void SetUp() override {
    ShooterFixture::SetUp();
    hud_ = rp::RefPtr<HudLayer>(HudLayer::Instance(true));
    hud_->configure();
    ASSERT_TRUE(hud_->useButtons());
  }

  // The HUD is let go before the base fixture takes down what it set up, the reverse of SetUp().
  void TearDown() override {
    hud_.reset();
    ShooterFixture::TearDown();
  }

  // Presses or releases the button in a slot through the HUD's own handlers; a pressed button
  // stays down over later frames until it is released.
  void hold(int slot, bool down) {
    if (down) {
      hud_->onButtonDown(hud_->buttonAt(slot));
    } else {
      hud_->onButtonUp(hud_->buttonAt(slot));
    }
  }

  rp::RefPtr<HudLayer> hud_;
};

TEST_F(ShooterHudTest, HeldButtonsSteerInsteadOfTheTiltTheLeftOneFirst) {
  Shooter& shooter = walk();
  struct Case {
    bool left;
    bool right;
    float speed;
  };
  // The cases share one shooter and each sets both buttons, so the second also proves that
  // pressing left overrides a right button still held.
  for (const Case& c : {Case{false, true, 5}, Case{true, true, -5}, Case{true, false, -5}}) {
    hold(0, c.left);
    hold(4, c.right);
    run(2);
    EXPECT_FLOAT_EQ(shooter.getVelocity().x, c.speed) << c.left << c.right;
  }
  // The right button is already up from the last case, so this leaves none held.
  hold(0, false);
  shooter.didAccelerate(0.5f);
  run(1);
  EXPECT_EQ(shooter.getTiltX(), 0.0f) << "without a held button the buttons steer nowhere, whatever the tilt";
  EXPECT_NEAR(shooter.getVelocity().x, -5 * 0.95f, 0.05f) << "coasting";
}

TEST_F(ShooterHudTest, TheProgressBarShowsTheFeatherLeft) {
  Shooter& shooter = walk();
  run(1);
  // The bar may be hidden in either of two ways, by visibility or by a scale of zero, and the
  // check accepts both.
  EXPECT_FALSE(hud_->getProgressBar()->isVisible() && hud_->getProgressBar()->getScale() != 0) << "no feather";
  // The feather lies at tile 20, on the ground.
  placeAt(shooter, 20 * 32 + 16, 119);
  run(3);
  ASSERT_FLOAT_EQ(shooter.getFeatherTimer(), 3.0f);
  EXPECT_FLOAT_EQ(hud_->getProgressFill()->getScaleX(), 1.0f);
  level_->onTouchBegan(rp::Point(200, 100));
  run(60);
  level_->onTouchEnded(rp::Point(200, 100));
  run(1);
  EXPECT_NEAR(hud_->getProgressFill()->getScaleX(), shooter.getFeatherTimer() / 3.0f, 1e-5f);
  // A second's press uses about 0.8 of the 3 seconds, so the fill ends near 2.2 / 3 = 0.73.
  EXPECT_LT(hud_->getProgressFill()->getScaleX(), 0.8f);
}

}  // namespace
