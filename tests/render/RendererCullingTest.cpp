/*
 * Checks that the renderer skips drawing that cannot change a pixel, and that triangles from
 * separate nodes share a draw call while their texture stays the same. The first test runs a table
 * of opacity, blending and position through a fresh two-sprite tree for each row. The others use a
 * colour layer and a small node of their own that submits raw triangles. Frame counters show what
 * was submitted, while pixels read back show that the picture is still right.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/sprites/DrawContext.h"

namespace {

using rptest::kBlue;
using rptest::kRed;

class RendererCullingTest : public rptest::RendererTest {};

// A red sprite over a blue one, the red one changed as each case says: whether it still counts as
// drawn, and what shows where it stands (the design screen is the 64 × 48 target).
TEST_F(RendererCullingTest, LeavesOutWhatChangesNoPixel) {
  struct Case {
    const char* name;
    std::uint8_t opacity;
    rp::BlendFunc blend;
    rp::Point position;
    bool drawn;
  };
  const rp::BlendFunc premultiplied = rp::BlendFunc::kAlphaPremultiplied;
  // Opacity 0 alone does not decide the matter: with factors One and Zero the result is source × 1
  // + destination × 0, so a transparent sprite still wipes out the blue. With One and One it adds
  // nothing. The red sprite is 8 pixels wide, so at x = −10 it spans −14 … −6 and is off the
  // screen, at y = 60 it spans 56 … 64, above the 48-pixel height, and at x = −1 it spans −5 … 3
  // and is partly visible.
  const Case cases[] = {
      {"opaque", 255, premultiplied, {20, 20}, true},
      {"at opacity 0", 0, premultiplied, {20, 20}, false},
      {"at opacity 0, additive", 0, {rp::BlendFactor::One, rp::BlendFactor::One}, {20, 20}, false},
      {"at opacity 0, but replacing what is below", 0, {rp::BlendFactor::One, rp::BlendFactor::Zero}, {20, 20}, true},
      {"at opacity 1", 1, premultiplied, {20, 20}, true},
      {"left of the screen", 255, premultiplied, {-10, 20}, false},
      {"above the screen", 255, premultiplied, {20, 60}, false},
      {"half on the screen", 255, premultiplied, {-1, 20}, true},
  };
  for (const Case& c : cases) {
    rp::RefPtr<rp::Node> root = rp::Node::create();
    // The blue sprite fills the whole target and is drawn in each case, so the counts below start
    // at 1 and the red sprite, with its own texture, raises each of them to 2.
    root->addChild(rptest::spriteAt(rptest::solidTexture(kBlue, 64, 48), 32, 24));
    rp::Sprite* red = rptest::spriteAt(rptest::solidTexture(kRed, 8, 8), c.position.x, c.position.y);
    red->setOpacity(c.opacity);
    red->setBlendFunc(c.blend);
    root->addChild(red);
    const rptest::Frame frame = draw(root.get());
    const rp::Renderer::FrameStats& stats = renderer_->getLastFrameStats();
    EXPECT_EQ(stats.spritesDrawn, c.drawn ? 2 : 1) << c.name;
    EXPECT_EQ(stats.drawCalls, c.drawn ? 2 : 1) << c.name;
    EXPECT_EQ(stats.distinctTextures, c.drawn ? 2 : 1) << c.name;
    if (!c.drawn && c.position.x == 20) {
      EXPECT_EQ(frame.at(20, 20), kBlue) << c.name;
    }
  }
}

TEST_F(RendererCullingTest, AColourLayerAtOpacityZeroIsLeftOut) {
  rp::RefPtr<rp::Node> root = rp::Node::create();
  root->addChild(rp::LayerColor::create({0, 255, 0, 0}, 64, 48));
  draw(root.get());
  EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 0);
  // The transparent layer is still in the tree, so a count of 1 shows that it is left out again
  // while the layer at alpha 40 is drawn.
  root->addChild(rp::LayerColor::create({0, 255, 0, 40}, 64, 48));
  draw(root.get());
  EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 1);
}

// Draws two triangles of one texture with its own position, as a tile layer draws its tiles.
class TrianglesNode final : public rp::Node {
 public:
  static TrianglesNode* create(rp::Texture2D* texture) { return initialized(new TrianglesNode(texture)); }
  explicit TrianglesNode(rp::Texture2D* texture) : texture_(texture) {}
  void draw(rp::DrawContext& context) override {
    // An 8 × 8 square in the node's own coordinates, given as x, y, u, v. The lower edge has v = 1
    // because the image's top row is at v = 0. The array is local and is gone once this method
    // returns.
    const rp::DrawVertex vertices[6] = {{0, 0, 0, 1}, {8, 0, 1, 1}, {0, 8, 0, 0}, {0, 8, 0, 0}, {8, 0, 1, 1}, {8, 8, 1, 0}};
    context.drawTriangles("ShaderPositionTextureColor", texture_.get(), vertices, 6,
                          rp::BlendFunc::kAlphaPremultiplied);
  }

 private:
  // Keeps the texture alive as long as the node may draw it.
  rp::RefPtr<rp::Texture2D> texture_;
};

TEST_F(RendererCullingTest, TrianglesOfNodesApartJoinOneCallWhileTheTextureStays) {
  rp::Texture2D* red = rptest::solidTexture(kRed);
  rp::Texture2D* blue = rptest::solidTexture(kBlue);
  rp::RefPtr<rp::Node> root = rp::Node::create();
  // The red squares start at (0, 0), (10, 5) and (20, 10), so none overlaps another. Three nodes
  // with different transforms must still make one call, and the blue square's texture makes the
  // second.
  for (int i = 0; i < 3; ++i) {
    TrianglesNode* node = TrianglesNode::create(red);
    node->setPosition(static_cast<float>(i * 10), static_cast<float>(i * 5));
    root->addChild(node);
  }
  TrianglesNode* other = TrianglesNode::create(blue);
  other->setPosition(40, 30);
  root->addChild(other);
  const rptest::Frame frame = draw(root.get());
  EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 2);
  EXPECT_EQ(renderer_->getLastFrameStats().distinctTextures, 2);
  // Each node's triangles stand where its own transform puts them.
  EXPECT_EQ(frame.at(24, 14), kRed);
  EXPECT_EQ(frame.at(44, 34), kBlue);
  // Lies between the third red square, which ends at x = 28, and the blue one, which starts at x =
  // 40; a vertex placed by another node's transform could colour it.
  EXPECT_EQ(frame.at(34, 14), rptest::kBlack);
}

}  // namespace
