/*
 * Renders small scenes whose nodes draw through a callback and checks the resulting pixels, draw
 * call counts, log lines and mesh buffer state. A test hangs a node on the root, the fixture's
 * draw walks the tree and calls the node with a draw context, and the callback passes raw vertices
 * or a mesh to that context. Positions in the returned frame count y upwards, as node positions
 * do. The mesh tests share one mesh that gets its buffer during a draw, so they draw once before
 * they look at the buffer.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <functional>
#include <vector>

#include "RendererFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/DrawContext.h"
#include "engine/sprites/Mesh.h"
#include "support/TestSupport.h"

namespace {

using rp::DrawVertex;
using rptest::Frame;
using rptest::kBlack;
using rptest::kBlue;
using rptest::kGreen;
using rptest::kRed;
using rptest::kWhite;
using rptest::Rgba;

// A node whose drawing is whatever the test gives it.
class CustomNode final : public rp::Node {
 public:
  using Drawing = std::function<void(rp::DrawContext&)>;

  // An empty function is accepted here but would throw std::bad_function_call at the first draw.
  explicit CustomNode(Drawing drawing) : drawing_(std::move(drawing)) {}
  static CustomNode* create(Drawing drawing) { return rp::autoreleased(new CustomNode(std::move(drawing))); }

  // The transform is stored before the callback runs, so a test can compare what the context
  // reported with the node's own nodeToWorldTransform once the frame is done.
  void draw(rp::DrawContext& context) override {
    seenTransform = context.getModelViewTransform();
    drawing_(context);
  }

  rp::AffineTransform seenTransform;

 private:
  Drawing drawing_;
};

// The corners of a w × h rectangle at the node's origin in strip order, texture coordinates over
// the whole image (v = 0 at its top), the colour on every corner.
std::vector<DrawVertex> strip(float w, float h, Rgba colour = kWhite) {
  auto corner = [&](float x, float y, float u, float v) {
    return DrawVertex{x, y, u, v, colour[0], colour[1], colour[2], colour[3]};
  };
  // Bottom left, bottom right, top left, top right. y grows upwards while v grows downwards, so
  // the corners at y = 0 carry v = 1; swapping them would turn the image upside down.
  return {corner(0, 0, 0, 1), corner(w, 0, 1, 1), corner(0, h, 0, 0), corner(w, h, 1, 0)};
}

// Moves the corners of a square strip to (x, y) and leaves the texture coordinates over the whole
// image: quad(16, 0, 8, c) covers x 16 to 24 and y 0 to 8.
rp::Mesh::Quad quad(float x, float y, float side, Rgba colour) {
  std::vector<DrawVertex> corners = strip(side, side, colour);
  rp::Mesh::Quad result;
  for (std::size_t i = 0; i < 4; ++i) {
    result[i] = corners[i];
    result[i].x += x;
    result[i].y += y;
  }
  return result;
}

class CustomDrawTest : public rptest::RootedRendererTest {};

TEST_F(CustomDrawTest, DrawsATexturedStripInTheNodesSpace) {
  rp::Texture2D* texture = rptest::quadrantTexture();
  CustomNode* node = CustomNode::create([texture](rp::DrawContext& context) {
    // The program samples the texture alone: the red vertex colour must not tint it.
    std::vector<DrawVertex> vertices = strip(16, 16, kRed);
    context.drawTriangleStrip("ShaderPositionTexture", texture, vertices.data(), vertices.size(),
                              rp::BlendFunc::kAlphaPremultiplied);
  });
  node->setPosition(10, 20);
  // Only x is stretched, so the 16 × 16 strip at (10, 20) covers x 10 to 42 and y 20 to 36.
  node->setScaleX(2);
  root_->addChild(node);
  Frame frame = draw(root_.get());

  EXPECT_EQ(node->seenTransform, node->nodeToWorldTransform());
  // These four points are the outermost pixels of the strip: x 41 is 10 + 32 - 1 and y 35 is 20 +
  // 16 - 1. Row 35 is the top one, so the image's upper colours are expected there.
  EXPECT_EQ(frame.at(10, 35), kRed);
  EXPECT_EQ(frame.at(41, 35), kGreen);
  EXPECT_EQ(frame.at(10, 20), kBlue);
  EXPECT_EQ(frame.at(41, 20), kWhite);
  EXPECT_EQ(frame.at(42, 20), kBlack) << "scaled to 32 points wide";
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1);
}

TEST_F(CustomDrawTest, DrawsColouredTrianglesBetweenTheSpritesAroundIt) {
  rp::Texture2D* texture = rptest::solidTexture(kRed);
  root_->addChild(rptest::spriteAt(texture, 10, 10, 4));
  root_->addChild(CustomNode::create([](rp::DrawContext& context) {
    // The long side runs along x + y = 20, so (5, 5) and (8, 8) lie inside the triangle and (16,
    // 16) lies outside.
    const DrawVertex triangles[] = {{4, 4, 0, 0, 0, 255, 0, 255}, {16, 4, 0, 0, 0, 255, 0, 255},
                                    {4, 16, 0, 0, 0, 255, 0, 255}};
    context.drawTriangles("ShaderPositionColor", nullptr, triangles, 3, rp::BlendFunc::kAlphaPremultiplied);
  }));
  root_->addChild(rptest::spriteAt(texture, 8, 8, 1));
  Frame frame = draw(root_.get());

  EXPECT_EQ(frame.at(5, 5), kGreen) << "over the first sprite";
  EXPECT_EQ(frame.at(8, 8), kRed) << "under the last sprite";
  EXPECT_EQ(frame.at(16, 16), kRed) << "outside the triangle";
  // Both sprites use the same texture, yet they cannot share a draw call, because the triangle has
  // to be painted between them.
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 3);
}

TEST_F(CustomDrawTest, AnUnknownProgramDrawsNothingAndIsLoggedOnce) {
  root_->addChild(CustomNode::create([](rp::DrawContext& context) {
    std::vector<DrawVertex> vertices = strip(8, 8);
    context.drawTriangleStrip("NoSuchProgram", nullptr, vertices.data(), vertices.size(),
                              rp::BlendFunc::kAlphaPremultiplied);
  }));
  // The capture spans both draws below, so a message repeated in the second frame would make two
  // lines.
  rptest::LogCapture log;
  draw(root_.get());
  Frame frame = draw(root_.get());
  EXPECT_EQ(frame.at(2, 2), kBlack);
  EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 0);
  ASSERT_EQ(log.lines().size(), 1u) << log.joined();
  EXPECT_TRUE(log.contains("NoSuchProgram"));
}

// Four red 8 × 8 quads in a row, drawn by a node at (4, 4).
class MeshDrawTest : public CustomDrawTest {
 protected:
  void SetUp() override {
    CustomDrawTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // code below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    mesh_ = rp::Mesh::create(rptest::solidTexture(kWhite));
    // The quads start at x 0, 8, 16 and 24 in the node's space, which the node's position moves to
    // 4, 12, 20 and 28 in the frame.
    for (int i = 0; i < 4; ++i) mesh_->addQuad(quad(float(i * 8), 0, 8, kRed));
    // The callback keeps a plain pointer, which does not hold the mesh alive; mesh_ does that, so
    // it must not be reset while the node can still be drawn.
    rp::Mesh* mesh = mesh_.get();
    CustomNode* node = CustomNode::create([mesh](rp::DrawContext& context) { context.drawMesh(*mesh); });
    node->setPosition(4, 4);
    root_->addChild(node);
  }

  // Reads the middle of a quad: index 2 gives x = 4 + 16 + 4 = 24, and y = 8 is halfway up the row
  // from 4 to 12.
  Rgba quadColour(const Frame& frame, int index) const { return frame.at(4 + index * 8 + 4, 8); }

  rp::RefPtr<rp::Mesh> mesh_;
};

TEST_F(MeshDrawTest, PatchesOnlyTheQuadThatChanged) {
  Frame before = draw(root_.get());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(quadColour(before, i), kRed) << i;
  const unsigned buffer = mesh_->getBufferName();
  ASSERT_NE(buffer, 0u);
  EXPECT_FALSE(mesh_->isDirty());

  mesh_->setQuad(2, quad(16, 0, 8, kBlue));
  // Each quad takes six vertices, so quad 2 starts at vertex 12.
  ASSERT_EQ(mesh_->getDirtyRanges(), (std::vector<rp::Mesh::Range>{{12, 6}}));
  EXPECT_FALSE(mesh_->isAllDirty());
  Frame after = draw(root_.get());

  EXPECT_EQ(mesh_->getBufferName(), buffer) << "the buffer is patched, not replaced";
  EXPECT_FALSE(mesh_->isDirty());
  // Comparing the whole frame also catches a patch written at the wrong offset, which would alter
  // a neighbouring quad.
  for (int y = 0; y < after.size.height; ++y) {
    for (int x = 0; x < after.size.width; ++x) {
      bool inChangedQuad = x >= 20 && x < 28 && y >= 4 && y < 12;
      if (inChangedQuad) {
        ASSERT_EQ(after.at(x, y), kBlue) << x << ", " << y;
      } else {
        ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << ", " << y;
      }
    }
  }
}

TEST_F(MeshDrawTest, SendsEverythingAgainWhenTheVertexCountChanges) {
  draw(root_.get());
  mesh_->addQuad(quad(32, 0, 8, kGreen));
  Frame frame = draw(root_.get());
  EXPECT_EQ(quadColour(frame, 4), kGreen);
  // Five quads of six vertices make 30.
  EXPECT_EQ(mesh_->getBufferVertexCount(), 30u);
}

TEST_F(MeshDrawTest, FreesTheBufferWhenTheMeshIsGone) {
  draw(root_.get());
  const unsigned buffer = mesh_->getBufferName();
  EXPECT_TRUE(glIsBuffer(buffer));
  // The node goes first because its callback points at the mesh, and draining the pool lets go of
  // references still waiting there.
  root_->removeAllChildrenWithCleanup(true);
  mesh_.reset();
  rp::AutoreleasePool::shared().drain();
  EXPECT_EQ(renderer_->getTrackedMeshCount(), 1u) << "the renderer's reference keeps it to the frame's end";

  draw(root_.get());
  EXPECT_EQ(renderer_->getTrackedMeshCount(), 0u);
  EXPECT_FALSE(glIsBuffer(buffer));
}

}  // namespace
