/*
 * Checks how an animation builds its frame list and derives its duration, which is the sum of
 * delay units times the delay per unit. Frames come from slices of a small in-memory texture, or
 * from a PNG written to a temporary directory that serves as the resource root. Entries that
 * cannot be shown, such as null frames, a null texture or a missing file, must leave the list as
 * it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/TextureCache.h"
#include "support/ResourceRoot.h"
#include "support/TestSupport.h"

using rp::Animation;
using rp::AnimationFrame;
using rp::Rect;
using rp::SpriteFrame;

namespace {

class AnimationTest : public testing::Test {
 protected:
  // The texture is 32 × 8, so x from 0 to 24 gives a slice that lies fully inside it.
  rp::RefPtr<SpriteFrame> frame(float x) const { return SpriteFrame::create(texture_.get(), Rect(x, 0, 8, 8)); }

  static const AnimationFrame* frameAt(const Animation& animation, std::size_t index) {
    return rp::as<AnimationFrame>(animation.getFrames()->objectAtIndex(index));
  }

  rp::RefPtr<rp::Texture2D> texture_ = rp::makeRef<rp::Texture2D>(rp::Image(32, 8), "");
  rptest::TempDir dir_;
  // Must be declared after dir_, since it is built from that directory's path and is destroyed
  // before it.
  rptest::ResourceRoot root_{dir_.path()};
};

}  // namespace

TEST_F(AnimationTest, FramesLastOneUnitOfTheDelayEach) {
  rp::RefPtr<SpriteFrame> a = frame(0);
  rp::RefPtr<SpriteFrame> b = frame(8);
  rp::RefPtr<Animation> animation = Animation::createWithSpriteFrames({a.get(), nullptr, b.get()}, 0.1f);
  ASSERT_NE(animation->getFrames(), nullptr);
  ASSERT_EQ(animation->getFrames()->count(), 2u) << "a null frame is skipped";
  ASSERT_NE(frameAt(*animation, 0), nullptr);
  EXPECT_EQ(frameAt(*animation, 0)->getSpriteFrame(), a.get());
  EXPECT_EQ(frameAt(*animation, 1)->getSpriteFrame(), b.get());
  EXPECT_FLOAT_EQ(frameAt(*animation, 1)->getDelayUnits(), 1);
  EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 2);
  EXPECT_FLOAT_EQ(animation->getDuration(), 0.2f);

  animation->addSpriteFrame(frame(16).get());
  animation->addSpriteFrame(nullptr);
  // Three units of 0.1 s; the null frame added nothing.
  EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
  animation->setDelayPerUnit(0.05f);
  // The duration follows the current delay, here 3 × 0.05 s, and is not fixed when frames are
  // added.
  EXPECT_FLOAT_EQ(animation->getDuration(), 0.15f);

  EXPECT_FALSE(animation->getRestoreOriginalFrame());
  EXPECT_EQ(animation->getLoops(), 1u);
}

TEST_F(AnimationTest, OnlyAnimationFramesCountTowardsTheDuration) {
  auto frames = rp::makeRef<rp::Array>();
  frames->addObject(rp::makeRef<AnimationFrame>(frame(0).get(), 2.0f).get());
  frames->addObject(rp::makeRef<rp::String>("not a frame").get());
  frames->addObject(rp::makeRef<AnimationFrame>(frame(8).get(), -1.0f).get());
  rp::RefPtr<Animation> animation = Animation::create(0.5f);
  animation->setFrames(frames.get());
  EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 2) << "negative delay units count as 0";
  // Only the first entry counts: the string has no delay and the negative one adds 0, so 2 units ×
  // 0.5 s = 1 s.
  EXPECT_FLOAT_EQ(animation->getDuration(), 1);

  animation->setFrames(nullptr);
  EXPECT_EQ(animation->getFrames(), nullptr);
  EXPECT_FLOAT_EQ(animation->getDuration(), 0);
  animation->addSpriteFrame(frame(0).get());
  ASSERT_NE(animation->getFrames(), nullptr) << "adding a frame starts a new list";
  EXPECT_EQ(animation->getFrames()->count(), 1u);
}

TEST_F(AnimationTest, AddingAnImageFileReportsWhetherItLoaded) {
  ASSERT_TRUE(rp::Image(6, 4).savePNG(dir_.file("1front.png").string()));
  rp::RefPtr<Animation> animation = Animation::create(0.1f);
  // Starts capturing before both loads, so that a message from either would be seen.
  rptest::LogCapture log;
  EXPECT_TRUE(animation->addSpriteFrameWithFileName("1front.png"));
  EXPECT_FALSE(animation->addSpriteFrameWithFileName("2front.png"));
  EXPECT_TRUE(log.lines().empty()) << "probing for the end of a numbered set is no error: " << log.joined();

  ASSERT_EQ(animation->getFrames()->count(), 1u);
  const SpriteFrame* picture = frameAt(*animation, 0)->getSpriteFrame();
  // The cache key is the bare file name as passed in, without the directory.
  EXPECT_EQ(picture->getTexture(), rp::TextureCache::shared().textureForKey("1front.png"));
  // Without a given rectangle the frame covers the whole 6 × 4 image.
  EXPECT_EQ(picture->getRect(), Rect(0, 0, 6, 4));
  EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 1);

  animation->addSpriteFrameWithTexture(nullptr, Rect(0, 0, 1, 1));
  EXPECT_EQ(animation->getFrames()->count(), 1u);
}
