/*
 * Tests what a character does for its animations, facing, visibility, sprite placement and
 * landings. The animation tests add a `CallbackRunner` to the level "track", start an animation
 * with a tag and then drive the shared action manager by hand, since the level is not on a running
 * scene. The callbacks hand the tag back, and the runner stores it for comparison. The landing
 * test uses the fixture's own player instead and counts the level's land events.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Game/Runner.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/FiniteTimeAction.h"
#include "engine/sprites/Sprite.h"
#include "game/PlayerFixture.h"

namespace {

// A runner that writes down the animation callbacks it gets, with their tags.
class CallbackRunner : public Runner {
 public:
  void onAnimLoop(rp::Node*, void* data) override { loops.push_back(tagOf(data)); }
  void onAnimEnd(rp::Node*, void* data) override { ends.push_back(tagOf(data)); }

  std::vector<int> loops;
  std::vector<int> ends;

 private:
  // The tag travels inside the pointer's value and not behind it. The step through `intptr_t` is
  // needed because a 64-bit pointer cannot be cast straight to an int.
  static int tagOf(void* data) { return static_cast<int>(reinterpret_cast<std::intptr_t>(data)); }
};

class CharacterTest : public PlayerFixture {
 protected:
  CallbackRunner& addRunner() {
    load("track");
    runner = new CallbackRunner();
    // This reference belongs to the test and keeps the runner valid until `TearDown` gives it
    // back, whatever the level does with its own.
    runner->retain();
    rp::Dictionary* properties = rp::Dictionary::create();
    for (const auto& [key, value] : {std::pair{"x", "300"}, {"y", "250"}, {"width", "32"}, {"height", "32"}}) {
      properties->setObject(rp::String::create(value), key);
    }
    level_->addObject(runner, properties);
    level_->addAndRemoveObjects();
    return *runner;
  }

  void TearDown() override {
    // A test that calls `play` and not `addRunner` leaves this null. The release comes first,
    // while the fixture is still whole.
    if (runner) runner->release();
    PlayerFixture::TearDown();
  }

  // The sprite's actions as the director runs them; the test's level is on no running scene, so
  // they start paused.
  void runActions(float seconds) const {
    rp::ActionManager* actions = rp::Director::shared()->getActionManager();
    actions->resumeTarget(runner->getSprite());
    // Feeds whole frames until the sum reaches `seconds`, so the time run can exceed it by up to
    // about a frame.
    for (float t = 0; t < seconds; t += kFrame) actions->update(kFrame);
  }

  float durationOf(int tag) const {
    const auto* action = dynamic_cast<const rp::FiniteTimeAction*>(runner->getSprite()->getActionByTag(tag));
    // Zero stands for a tag that has no running action or one without a duration; it matches none
    // of the durations the tests expect.
    return action ? action->getDuration() : 0.0f;
  }

  CallbackRunner* runner = nullptr;
};

TEST_F(CharacterTest, ALoopCallsBackAfterEveryPassAndAOneShotOnceBothWithTheirTag) {
  CallbackRunner& character = addRunner();
  // Stops whatever the runner started on its own when it joined the level, so that the callbacks
  // recorded below come from the animation under test.
  character.getSprite()->stopAllActions();
  character.animate("run", 7, true, -1);
  // Three frames of 0.1 s: three passes and a bit.
  runActions(0.95f);
  // The passes end at 0.3, 0.6 and 0.9 s; the fourth would end at 1.2 s, after the 0.95 s that
  // were run.
  EXPECT_EQ(character.loops, (std::vector<int>{7, 7, 7}));
  EXPECT_TRUE(character.isAnimating(7));
  character.getSprite()->stopAllActions();
  character.animate("jump", 9, false, -1);
  EXPECT_TRUE(character.isAnimating(9));
  runActions(1.0f);
  EXPECT_EQ(character.ends, std::vector<int>{9});
  EXPECT_FALSE(character.isAnimating(9)) << "a one-shot animation that ended runs no more";
}

TEST_F(CharacterTest, AnUnknownAnimationChangesNothingAndCallsNothingBack) {
  CallbackRunner& character = addRunner();
  character.getSprite()->stopAllActions();
  character.animate("missing", 4, false, -1);
  EXPECT_FALSE(character.isAnimating(4));
  runActions(0.5f);
  // An animation that started by mistake would have had half a second to call back.
  EXPECT_TRUE(character.ends.empty());
}

TEST_F(CharacterTest, TheDefaultFrameDelayPlaysAtFifteenFramesASecond) {
  CallbackRunner& character = addRunner();
  character.animate("default", 1, false, -1);
  // Both calls pass the same arguments apart from name and tag, so the delay comes from the
  // animation itself: three frames last 0.2 s here and 0.18 s for "steady".
  EXPECT_NEAR(durationOf(1), 3 * 0.06666667f, 1e-5f);
  character.animate("steady", 2, false, -1);
  EXPECT_NEAR(durationOf(2), 3 * 0.06f, 1e-5f);
}

TEST_F(CharacterTest, FacingFlipsOnlyForATargetOnTheLeft) {
  CallbackRunner& character = addRunner();
  const float x = character.getPositionX();
  character.pointToward(rp::Point(x - 1, 0));
  EXPECT_TRUE(character.getSprite()->isFlipX());
  // The flip is still set from the call before, so this also shows that facing right clears it.
  character.pointToward(rp::Point(x, 0));
  EXPECT_FALSE(character.getSprite()->isFlipX()) << "the same x faces right";
}

TEST_F(CharacterTest, AnObjectExactlyItsRadiusBeyondTheViewIsNotOnScreen) {
  CallbackRunner& character = addRunner();
  rp::Point lower;
  rp::Point upper;
  level_->getViewWindow(lower, upper);
  const float r = character.getRadius();
  // Halfway up the view the vertical limits cannot decide the result. At exactly one radius beyond
  // the edge the circle touches the view without reaching into it, and one pixel less is enough to
  // count as visible.
  character.setPosition(upper.x + r, (lower.y + upper.y) / 2);
  EXPECT_FALSE(character.getIsOnScreen());
  character.setPosition(upper.x + r - 1, (lower.y + upper.y) / 2);
  EXPECT_TRUE(character.getIsOnScreen());
}

TEST_F(CharacterTest, ACharacterIsABulletWhoseSpriteStandsOnTheBottomOfItsBody) {
  CallbackRunner& character = addRunner();
  EXPECT_TRUE(character.getBody()->IsBullet());
  EXPECT_EQ(character.getSprite()->getAnchorPoint(), rp::Point(0.5f, 0));
  // The runner's box reaches 1.7 m below its centre, and Box2D's skin a little further.
  EXPECT_NEAR(character.getSpriteOffset().y, -(1.7f + b2_polygonRadius) * 32, 1e-3f);
  // The anchor is the middle of the sprite's lower edge, so the offset from the body's centre puts
  // the feet at the bottom of the box: with a skin of 0.01 m that is 1.71 * 32 = 54.72 pixels
  // down.
  EXPECT_EQ(character.getSprite()->getPosition(), character.getSpriteOffset());
}

TEST_F(CharacterTest, OnlyTheFirstFrameWithGroundAfterAirTimeIsALanding) {
  Player& player = play("track");
  startOnTheGround(player);
  const auto landings = [this] {
    int count = 0;
    // The comparison adds 1 for a land event and 0 for any other.
    for (const auto& event : level_->getEvents().getEvents()) count += event.kind == LevelEvents::Kind::kLand;
    return count;
  };
  // The first 30 frames let the start settle, so a landing that belongs to it is already in
  // `before`.
  run(30);
  const int before = landings();
  run(30);
  EXPECT_EQ(landings(), before) << "standing on the ground is no landing";
  EXPECT_EQ(player.getAirTime(), 0.0f);
  // Lifted off the ground, the player falls back within the 20 frames, which must add exactly one
  // landing however many of them it then spends standing.
  placeAt(player, 300, 140);
  run(20);
  EXPECT_EQ(landings(), before + 1);
}

}  // namespace
