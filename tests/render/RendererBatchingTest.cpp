/*
 * Renders small node trees offscreen and checks how far the renderer merges sprites into shared
 * draw calls, and when it gives up a texture's GL name. Two parameterised suites keep one tree
 * layout and vary the textures, blending or layer size, with the expected counts stored in the
 * case itself. Each test builds a tree, passes it to the fixture's `draw`, and then reads the
 * counters of that last frame, so the counters must be read before another draw replaces them.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <functional>
#include <ostream>
#include <string>

#include "RendererFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

namespace {

using rptest::kBlue;
using rptest::kRed;

// 100 overlapping sprites from two textures: which sprites take the second texture, and which
// blend additively instead of premultiplied. Each overlaps its neighbours, so no sprite may be
// drawn out of its turn.
struct BatchCase {
  const char* name;
  std::function<bool(int)> secondTexture;
  std::function<bool(int)> additive;
  int drawCalls;
  int distinctTextures;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name; without
// it a failure would show the struct's raw bytes.
void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

class RendererBatchTest : public rptest::RendererTest, public testing::WithParamInterface<BatchCase> {};

TEST_P(RendererBatchTest, CountsTheDrawCallsOfAHundredSprites) {
  const BatchCase& batch = GetParam();
  rp::RefPtr<rp::Node> root = rp::Node::create();
  rp::Texture2D* first = rptest::solidTexture(kRed);
  rp::Texture2D* second = rptest::solidTexture(kBlue);
  for (int i = 0; i < 100; ++i) {
    // The sprites are 4 pixels wide and half a pixel apart, so the last one is centred at x = 49.5
    // and ends at 51.5. All of them stay inside the 64-pixel target; one that lay outside would be
    // culled and upset the count of 100.
    rp::Sprite* sprite = rptest::spriteAt(batch.secondTexture(i) ? second : first, float(i) * 0.5f, 10);
    if (batch.additive(i)) sprite->setBlendFunc({rp::BlendFactor::One, rp::BlendFactor::One});
    root->addChild(sprite);
  }
  draw(root.get());

  const rp::Renderer::FrameStats& stats = renderer_->getLastFrameStats();
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), batch.drawCalls);
  EXPECT_EQ(stats.distinctTextures, batch.distinctTextures);
  EXPECT_EQ(stats.spritesDrawn, 100);
  // Four corners for each sprite: 100 × 4 = 400, however the sprites are split into calls.
  EXPECT_EQ(stats.vertices, 400u);
}

auto never = [](int) { return false; };

class BatchingTest : public rptest::RendererTest {};

// A call ends wherever the texture or the blending changes between neighbours. Grouped, the
// texture changes once, between sprites 49 and 50, which gives 2 calls; alternating, it changes
// after every sprite, which gives 100. Alternating the blending costs the same 100 calls although
// there is only one texture.
INSTANTIATE_TEST_SUITE_P(
    Sprites, RendererBatchTest,
    testing::Values(BatchCase{"OneTexture", never, never, 1, 1},
                    BatchCase{"TwoTexturesGrouped", [](int i) { return i >= 50; }, never, 2, 2},
                    BatchCase{"TwoTexturesAlternating", [](int i) { return i % 2 == 1; }, never, 100, 2},
                    BatchCase{"BlendingAlternating", never, [](int i) { return i % 2 == 1; }, 100, 1}),
    [](const testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

TEST_F(BatchingTest, BatchesSpritesAcrossTheirParents) {
  rp::RefPtr<rp::Node> root = rp::Node::create();
  rp::Texture2D* texture = rptest::solidTexture(kRed);
  for (int group = 0; group < 10; ++group) {
    rp::Node* parent = rp::Node::create();
    parent->setPosition(float(group * 6), 0);
    // World x runs from 2 to 56 as the parents step by 6, and y from 0 to 36, so all 100 sprites
    // touch the screen. Only the parents' transforms differ, and those must not split the batch.
    for (int i = 0; i < 10; ++i) parent->addChild(rptest::spriteAt(texture, 2, float(i * 4)));
    root->addChild(parent);
  }
  draw(root.get());
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1);
}

// A colour layer between two sprites of one texture: where it overlaps the later sprite, that
// sprite must be drawn after it; where it overlaps neither, the later sprite joins the first one's
// batch and the pixels are the same.
struct InterleaveCase {
  const char* name;
  float layerSize;
  int drawCalls;
};

void PrintTo(const InterleaveCase& c, std::ostream* out) { *out << c.name; }

class InterleavedBatchTest : public rptest::RendererTest, public testing::WithParamInterface<InterleaveCase> {};

TEST_P(InterleavedBatchTest, JoinsAnEarlierBatchOnlyPastDrawsThatDoNotOverlap) {
  const InterleaveCase& layout = GetParam();
  rp::RefPtr<rp::Node> root = rp::Node::create();
  rp::Texture2D* texture = rptest::solidTexture(kRed);
  root->addChild(rptest::spriteAt(texture, 10, 10));
  root->addChild(rp::LayerColor::create({0, 255, 0, 255}, layout.layerSize, layout.layerSize));
  root->addChild(rptest::spriteAt(texture, 20, 10));
  const rptest::Frame frame = draw(root.get());
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), layout.drawCalls);
  // The colour layer costs a draw call but adds no texture to this count.
  EXPECT_EQ(renderer_->getLastFrameStats().distinctTextures, 1);
  EXPECT_EQ(frame.at(20, 10), kRed) << "the later sprite is drawn over the layer";
}

// The sprites cover x 8 … 12 and 18 … 22. A layer of size 4 starting at the origin ends before
// both, so the sprites share a call: 2 in all. At size 30 it covers both, and the order sprite,
// layer, sprite needs 3.
INSTANTIATE_TEST_SUITE_P(Layers, InterleavedBatchTest,
                         testing::Values(InterleaveCase{"Apart", 4, 2}, InterleaveCase{"OverTheLaterSprite", 30, 3}),
                         [](const testing::TestParamInfo<InterleaveCase>& info) { return std::string(info.param.name); });

TEST_F(BatchingTest, DeletesATexturesGLNameOnceOnlyTheRendererHoldsIt) {
  rp::RefPtr<rp::Node> root = rp::Node::create();
  rp::Sprite* sprite = rptest::spriteAt(rptest::solidTexture(kRed), 10, 10);
  root->addChild(sprite);
  // Drops the pool's references to the new objects, leaving the sprite in the tree as the
  // texture's holder besides the renderer. Without this the texture would outlive the removal
  // below.
  rp::AutoreleasePool::shared().drain();
  draw(root.get());
  // Read while the sprite is still in the tree, because the removal releases it and the pointer
  // must not be used afterwards.
  GLuint name = sprite->getTexture()->getName();
  ASSERT_NE(name, 0u);
  EXPECT_EQ(renderer_->getTrackedTextureCount(), 1u);
  // GL reports a generated name as a texture only once it has been bound, so this check has to
  // follow a draw.
  EXPECT_TRUE(glIsTexture(name));

  root->removeChild(sprite);
  // The deletion is checked after one more frame; the test does not require it to happen at the
  // moment of removal.
  draw(root.get());
  EXPECT_EQ(renderer_->getTrackedTextureCount(), 0u);
  EXPECT_FALSE(glIsTexture(name));
}

}  // namespace
