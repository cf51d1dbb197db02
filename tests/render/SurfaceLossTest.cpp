/*
 * Checks that a scene looks exactly the same after its GL context has been destroyed and replaced.
 * The test draws a tree, drops one texture's pixels from memory, swaps the context beneath the
 * living renderer, has it rebuild, and draws the same tree again. The nodes, textures and mesh
 * survive on the engine's side throughout; only their GL objects have to be made anew.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RendererFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/sprites/DrawContext.h"
#include "engine/sprites/Mesh.h"
#include "render/EglHeadlessContext.h"
#include "support/TestSupport.h"

namespace {

using rptest::Frame;

class MeshNode final : public rp::Node {
 public:
  explicit MeshNode(rp::Mesh* mesh) : mesh_(mesh) {}
  void draw(rp::DrawContext& context) override { context.drawMesh(*mesh_); }

 private:
  rp::RefPtr<rp::Mesh> mesh_;
};

class SurfaceLossTest : public rptest::RendererTest {
 protected:
  // Ends the context under everything, as Android does with a surface, and makes a new one.
  void loseSurface() {
    // The order matters: the target goes while the context that owns its GL objects still exists,
    // and the new target can only be made once the new context does.
    target_.reset();
    context_.reset();
    context_ = std::make_unique<rp::EglHeadlessContext>();
    target_ = std::make_unique<rp::RenderTarget>(kSize);
  }

  rptest::TempDir directory_;
};

// A sprite from an image file whose pixels were let go after the upload, one from pixels in
// memory, a colour layer and a mesh: everything the renderer keeps in GL.
TEST_F(SurfaceLossTest, RebuildingInTheNewContextGivesTheSameFrame) {
  rp::Image picture(3, 2, {255, 0, 0,   255, 0, 255, 0,   255, 0, 0, 255, 255,
                           255, 255, 0, 255, 0, 255, 255, 255, 255, 0, 255, 128});
  std::string path = directory_.file("picture.png").string();
  ASSERT_TRUE(picture.savePNG(path));
  rp::Texture2D* fromFile = rp::TextureCache::shared().addImage(path);
  ASSERT_NE(fromFile, nullptr);
  fromFile->setAliasTexParameters();

  rp::RefPtr<rp::Node> root = rp::Node::create();
  root->addChild(rp::LayerColor::create({40, 60, 80, 255}, 64, 48));
  root->addChild(rptest::spriteAt(fromFile, 12, 12, 4));
  root->addChild(rptest::spriteAt(rptest::quadrantTexture(), 40, 30, 6));
  rp::RefPtr<rp::Mesh> mesh = rp::Mesh::create(rptest::solidTexture(rptest::kWhite));
  mesh->addQuad({rp::DrawVertex{0, 0, 0, 0, 0, 200, 0, 255}, {10, 0, 1, 0, 0, 200, 0, 255},
                 {0, 10, 0, 1, 0, 200, 0, 255}, {10, 10, 1, 1, 0, 200, 0, 255}});
  // `new` leaves the test owning one reference; the `release()` after `addChild` gives it up, so
  // the tree alone keeps the node.
  auto* meshNode = new MeshNode(mesh.get());
  meshNode->setPosition(50, 4);
  root->addChild(meshNode);
  meshNode->release();

  Frame before = draw(root.get());
  // Has to follow the first draw, which uploads the pixels. From here on the file is the only
  // source for this texture, so the temporary directory must last until the rebuild.
  ASSERT_TRUE(fromFile->releaseImage());
  // The 3 × 2 picture at scale 4 covers x 6 … 17 and y 8 … 15, so this pixel lies in its top-left,
  // red texel.
  EXPECT_EQ(before.at(7, 13), (rptest::Rgba{255, 0, 0, 255}));
  // The white texture tinted by the vertex colour, inside the mesh's square from (50, 4) to (60,
  // 14). Both probes make sure that the frame has content, since two empty frames would also be
  // equal.
  EXPECT_EQ(before.at(55, 9), (rptest::Rgba{0, 200, 0, 255}));

  loseSurface();
  renderer_->rebuildAfterSurfaceLoss();
  EXPECT_TRUE(fromFile->hasImage()) << "read again from its file";
  EXPECT_NE(fromFile->getName(), 0u) << "uploaded again";
  EXPECT_NE(mesh->getBufferName(), 0u);
  Frame after = draw(root.get());

  // Compares the size and every byte without tolerance, including the texel at alpha 128 that is
  // blended over the layer.
  EXPECT_TRUE(after == before);
}

}  // namespace
