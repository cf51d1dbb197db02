/*
 * Plays animations on sprites in a running scene and checks on which 1/60 s step each frame
 * appears. The fixture cuts six frames and a separate original frame from one texture, and a
 * recording sprite logs each display call. run() advances the director and turns new log entries
 * into pairs of step and frame index, which the tests compare with expected lists. Other tests
 * cover durations, loops, sequences, restoring the original frame, destruction in mid-animation
 * and random mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"

using rp::Animate;
using rp::Animation;
using rp::Rect;
using rp::SpriteFrame;

namespace {

// Records every frame it is told to show, so that a frame shown twice in a row is seen too.
class RecordingSprite final : public rp::Sprite {
 public:
  static RecordingSprite* create(SpriteFrame* frame) {
    auto* sprite = new RecordingSprite();
    sprite->initWithSpriteFrame(frame);
    // Drops whatever initialisation displayed, so the log holds only later changes.
    sprite->shown.clear();
    // The caller gets no reference of its own; addSprite hands the sprite to the scene at once to
    // keep it alive.
    return rp::autoreleased(sprite);
  }

  void setDisplayFrame(SpriteFrame* frame) override {
    Sprite::setDisplayFrame(frame);
    shown.push_back(frame);
  }

  // Borrowed pointers, used for comparing identity; the fixture's frames_ and original_ own the
  // frames.
  std::vector<const SpriteFrame*> shown;
};

// (step, frame index): frame `index` was shown during 1/60 s step `step`, counted from 1.
using Change = std::pair<int, int>;

class AnimateTest : public scenetest::SceneFixture {
 protected:
  static constexpr float kStep = 1 / 60.0f;
  static constexpr int kFrameCount = 6;

  void SetUp() override {
    // The base resets the director, so it has to run before the new scene starts.
    SceneFixture::SetUp();
    scene_ = runNewScene();
    for (int i = 0; i < kFrameCount; ++i) {
      // The six frames lie side by side in the top row at x = 0 to 40, and the original sits in
      // the row below, so no two rectangles are the same.
      frames_.push_back(SpriteFrame::create(texture_.get(), Rect(8.0f * i, 0, 8, 8)));
    }
    original_ = SpriteFrame::create(texture_.get(), Rect(0, 8, 8, 8));
    sprite_ = addSprite();
  }
  RecordingSprite* addSprite() {
    RecordingSprite* sprite = RecordingSprite::create(original_.get());
    scene_->addChild(sprite);
    return sprite;
  }

  // An animation of the first `count` frames.
  rp::RefPtr<Animation> animation(int count, float delay) const {
    std::vector<SpriteFrame*> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back(frames_[i].get());
    return Animation::createWithSpriteFrames(pictures, delay);
  }

  int indexOf(const SpriteFrame* frame) const {
    // -1 stands for the original frame and -2 for one the fixture does not know, so an unexpected
    // picture shows up in a failed comparison instead of passing as a valid index.
    if (frame == original_.get()) return -1;
    auto found = std::find_if(frames_.begin(), frames_.end(), [frame](const auto& f) { return f.get() == frame; });
    return found == frames_.end() ? -2 : static_cast<int>(found - frames_.begin());
  }

  // Runs `steps` frames and returns what each of `sprites` was shown, step by step.
  std::vector<std::vector<Change>> run(int steps, const std::vector<RecordingSprite*>& sprites) const {
    std::vector<std::vector<Change>> changes(sprites.size());
    std::vector<std::size_t> seen;
    // Starts from the current log length, so pictures shown before this call are left out. Steps
    // count from 1 again in each call.
    for (const RecordingSprite* sprite : sprites) seen.push_back(sprite->shown.size());
    for (int step = 1; step <= steps; ++step) {
      rp::Director::shared()->mainLoop(kStep);
      for (std::size_t s = 0; s < sprites.size(); ++s) {
        // Drains all new entries, because a single step may show more than one frame.
        for (; seen[s] < sprites[s]->shown.size(); ++seen[s]) {
          changes[s].emplace_back(step, indexOf(sprites[s]->shown[seen[s]]));
        }
      }
    }
    return changes;
  }
  std::vector<Change> run(int steps) const { return run(steps, {sprite_}).front(); }

  // The first step after which the sprite runs no action, or 0.
  int stepsUntilIdle(rp::Node* node, int limit) const {
    for (int step = 1; step <= limit; ++step) {
      rp::Director::shared()->mainLoop(kStep);
      if (node->numberOfRunningActions() == 0) return step;
    }
    return 0;
  }

  rp::RefPtr<rp::Texture2D> texture_ = rp::makeRef<rp::Texture2D>(rp::Image(64, 16), "");
  std::vector<rp::RefPtr<SpriteFrame>> frames_;
  rp::RefPtr<SpriteFrame> original_;
  rp::Scene* scene_ = nullptr;
  RecordingSprite* sprite_ = nullptr;
};

struct TimingCase {
  const char* name;
  int frames;
  // The step on which the action finishes. The changes must all come before it.
  int doneStep;
  float delay;
  // 0: the animation's own duration.
  float duration;
  std::vector<Change> changes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }

// Frame i is due at i times the delay, and the first appears on step 1. TenthOfASecond: 0.1 s is 6
// steps, so changes fall on 1, 6 and 12 and the end on 18. FasterThanTheSteps: step 1 ends at
// 0.0167 s and covers the frames due at 0 and 0.01 s, step 2 those at 0.02 and 0.03 s; the total
// of 0.04 s is reached on step 3.
const TimingCase kTimingCases[] = {
    {"TenthOfASecond", 3, 18, 0.1f, 0, {{1, 0}, {6, 1}, {12, 2}}},
    // What the game does to the profiles' default delay: 20 frames per second become 15.
    {"DefaultDelayStretched", 3, 12, 0.05f, 3 * 0.06666667f, {{1, 0}, {4, 1}, {8, 2}}},
    {"OneFrame", 1, 3, 0.05f, 0, {{1, 0}}},
    // Faster than the frame rate: every frame still shows, two to a step.
    {"FasterThanTheSteps", 4, 3, 0.01f, 0, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}},
};

class AnimateTiming : public AnimateTest, public testing::WithParamInterface<TimingCase> {};

}  // namespace

TEST_P(AnimateTiming, ShowsEachFrameOnTheStepItsTimeIsReached) {
  const TimingCase& c = GetParam();
  Animate* animate = Animate::create(animation(c.frames, c.delay).get());
  ASSERT_NE(animate, nullptr);
  // A new duration spreads the same frames over more or less time.
  if (c.duration > 0) animate->setDuration(c.duration);
  sprite_->runAction(animate);
  // Stops one step short of the end to prove that the action does not finish early.
  EXPECT_EQ(run(c.doneStep - 1), c.changes);
  EXPECT_EQ(sprite_->numberOfRunningActions(), 1u);
  EXPECT_EQ(run(1), std::vector<Change>{}) << "the last step shows nothing new";
  EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
  EXPECT_TRUE(sprite_->isFrameDisplayed(frames_[c.frames - 1].get()));
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AnimateTiming, testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimateTest, TakesItsDurationFromTheAnimation) {
  EXPECT_EQ(Animate::create(nullptr), nullptr);
  rp::RefPtr<Animation> steady = animation(6, 0.05f);
  EXPECT_FLOAT_EQ(Animate::create(steady.get())->getDuration(), 0.3f);
  // Set before the next create, which is expected to count it: 2 × 6 × 0.05 s = 0.6 s.
  steady->setLoops(2);
  Animate* twice = Animate::create(steady.get());
  EXPECT_FLOAT_EQ(twice->getDuration(), 0.6f);
  EXPECT_EQ(twice->getAnimation(), steady.get());
  EXPECT_FALSE(twice->isRandomMode());
}

TEST_F(AnimateTest, FramesLastTheirDelayUnits) {
  auto frames = rp::makeRef<rp::Array>();
  for (float units : {1.0f, 2.0f, 1.0f}) {
    // The list's length before the append doubles as the index of the next picture: 0, 1, 2.
    frames->addObject(rp::makeRef<rp::AnimationFrame>(frames_[frames->count()].get(), units).get());
  }
  rp::RefPtr<Animation> uneven = Animation::create(0.05f);
  uneven->setFrames(frames.get());
  sprite_->runAction(Animate::create(uneven.get()));
  // With 1, 2 and 1 units of 0.05 s the frames start at 0, 0.05 and 0.15 s, which are steps 1, 3
  // and 9; the end at 0.2 s is step 12.
  EXPECT_EQ(run(12), (std::vector<Change>{{1, 0}, {3, 1}, {9, 2}}));
  EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsPlayTheFramesAgainWithinOneRun) {
  rp::RefPtr<Animation> twice = animation(2, 0.1f);
  twice->setLoops(2);
  sprite_->runAction(Animate::create(twice.get()));
  EXPECT_EQ(run(23), (std::vector<Change>{{1, 0}, {6, 1}, {12, 0}, {18, 1}}));
  // Two loops of 0.2 s are 24 steps: 23 above and one here.
  EXPECT_EQ(stepsUntilIdle(sprite_, 5), 1);
}

TEST_F(AnimateTest, RepeatForeverKeepsTheBeat) {
  sprite_->runAction(rp::RepeatForever::create(Animate::create(animation(3, 0.1f).get())));
  // A round is 18 steps. Frame 0 returns on step 18 itself, the step that ends the round, so
  // repeats lose no time.
  EXPECT_EQ(run(40), (std::vector<Change>{{1, 0}, {6, 1}, {12, 2}, {18, 0}, {24, 1}, {30, 2}, {36, 0}}));
}

TEST_F(AnimateTest, InASequenceTheNextActionRunsOnTheStepTheAnimationEnds) {
  for (bool restore : {false, true}) {
    SCOPED_TRACE(restore ? "restoring the original frame" : "keeping the last frame");
    rp::RefPtr<Animation> walk = animation(3, 0.1f);
    walk->setRestoreOriginalFrame(restore);
    int calledOnStep = 0;
    int step = 0;
    bool originalShown = false;
    sprite_->runAction(rp::Sequence::create({Animate::create(walk.get()), rp::CallFunc::create([&] {
                                               calledOnStep = step;
                                               originalShown = sprite_->isFrameDisplayed(original_.get());
                                             })}));
    // Uses the outer step variable, which the callback reads. Twenty steps outlast the 18 of the
    // animation, so the sequence is over before this pass's locals go away.
    for (step = 1; step <= 20; ++step) rp::Director::shared()->mainLoop(kStep);
    EXPECT_EQ(calledOnStep, 18);
    EXPECT_EQ(originalShown, restore);
    EXPECT_EQ(sprite_->isFrameDisplayed(frames_[2].get()), !restore);
    // Undoes the first pass, which leaves the last frame showing, so that the second starts from
    // the original.
    sprite_->setDisplayFrame(original_.get());
  }
}

TEST_F(AnimateTest, StoppingEarlyRestoresTheOriginalFrameOnlyWhenAsked) {
  rp::RefPtr<Animation> walk = animation(3, 0.1f);
  sprite_->runAction(Animate::create(walk.get()));
  // Seven steps end between frame 1, due on step 6, and frame 2, due on step 12.
  run(7);
  sprite_->stopAllActions();
  EXPECT_TRUE(sprite_->isFrameDisplayed(frames_[1].get()));

  walk->setRestoreOriginalFrame(true);
  // The first half left frame 1 on the sprite; the original has to be showing again before the
  // action starts.
  sprite_->setDisplayFrame(original_.get());
  sprite_->runAction(Animate::create(walk.get()));
  run(7);
  EXPECT_TRUE(sprite_->isFrameDisplayed(frames_[1].get()));
  sprite_->stopAllActions();
  EXPECT_TRUE(sprite_->isFrameDisplayed(original_.get()));
}

// A sprite destroyed while an animation that restores its frame still runs on it: the animation
// stops while the sprite is whole (the sanitizer and valgrind runs see the difference).
TEST_F(AnimateTest, ASpriteDestroyedMidAnimationStopsItWhileStillWhole) {
  rp::RefPtr<Animation> walk = animation(3, 0.1f);
  walk->setRestoreOriginalFrame(true);
  // Held outside the block so that the action can still be inspected after the sprite is gone.
  rp::RefPtr<Animate> animate = Animate::create(walk.get());
  {
    // Once the scene lets go, this is what keeps the sprite alive; leaving the block destroys it.
    rp::RefPtr<RecordingSprite> doomed = addSprite();
    doomed->runAction(animate.get());
    run(7);
    doomed->removeFromParentAndCleanup(false);
    EXPECT_EQ(animate->getTarget(), doomed.get()) << "without clean-up the action only pauses";
  }
  EXPECT_EQ(animate->getTarget(), nullptr);
}

TEST_F(AnimateTest, OnATargetThatIsNoSpriteItOnlyKeepsTime) {
  rp::Node* node = rp::Node::create();
  scene_->addChild(node);
  node->runAction(Animate::create(animation(3, 0.1f).get()));
  EXPECT_EQ(stepsUntilIdle(node, 30), 18);
}

TEST_F(AnimateTest, RandomModeNeverShowsAFrameTwiceInARowAndKeepsTheTiming) {
  // A fixed seed makes picks drawn from the rand48 generator repeat from run to run.
  srand48(20240611);
  // An in-order twin with the same delays supplies the expected step of each change.
  RecordingSprite* inOrder = addSprite();
  Animate* random = Animate::create(animation(3, 0.05f).get());
  random->setRandomMode(true);
  EXPECT_TRUE(random->isRandomMode());
  sprite_->runAction(rp::RepeatForever::create(random));
  inOrder->runAction(rp::RepeatForever::create(Animate::create(animation(3, 0.05f).get())));

  const auto changes = run(1000, {sprite_, inOrder});
  const std::vector<Change>& shown = changes[0];
  // A change every 3 steps gives about 333 in 1000 steps; the bound guards against a nearly empty
  // log passing the loop below.
  ASSERT_GT(shown.size(), 300u);
  ASSERT_EQ(shown.size(), changes[1].size());
  std::set<int> visited;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].first, changes[1][i].first) << "change " << i << " comes on another step";
    visited.insert(shown[i].second);
    if (i == 0) {
      EXPECT_NE(shown[i].second, 0) << "frame 0 counts as shown before the first change";
    } else {
      ASSERT_NE(shown[i].second, shown[i - 1].second) << "change " << i << " on step " << shown[i].first;
    }
  }
  EXPECT_EQ(visited, (std::set<int>{0, 1, 2}));
}

TEST_F(AnimateTest, RandomModeOfTwoFramesPlaysThemInOrder) {
  srand48(1);
  Animate* random = Animate::create(animation(2, 0.1f).get());
  random->setRandomMode(true);
  sprite_->runAction(rp::RepeatForever::create(random));
  // The first change is frame 0, which the three-frame test rules out, so with two frames random
  // mode makes no difference to the order.
  EXPECT_EQ(run(30), (std::vector<Change>{{1, 0}, {6, 1}, {12, 0}, {18, 1}, {24, 0}, {30, 1}}));
}
