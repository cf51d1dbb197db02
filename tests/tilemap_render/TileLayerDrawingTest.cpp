#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapRendering.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/TextureCache.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "render/EglHeadlessContext.h"
#include "render/GLHelpers.h"
#include "render/GLStateCache.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/ShaderCache.h"
#include "support/TestSupport.h"

using rp::RefPtr;
using rp::TMXTiledMap;

namespace {

constexpr rp::PixelSize kMapPixels{160, 128};

// node/render.tmx drawn by one renderer in a headless context of its own: the shader and GL state
// caches are process-wide, so each test starts them afresh and gives them back.
class TileLayerDrawing : public testing::Test {
 protected:
  void SetUp() override {
    try {
      context_ = std::make_unique<rp::EglHeadlessContext>();
    } catch (const std::exception& failure) {
      FAIL() << failure.what();
    }
    rp::resetDefaultGLState();
    target_ = std::make_unique<rp::RenderTarget>(kMapPixels);
    renderer_ = std::make_unique<rp::Renderer>();
  }

  void TearDown() override {
    if (!context_) return;
    maps_.clear();
    renderer_.reset();
    target_.reset();
    rp::TextureCache::shared().removeAllTextures();
    rp::ShaderCache::shared().purge();
    rp::GLStateCache::shared().invalidate();
    context_.reset();
  }

  TMXTiledMap* load() {
    std::string error;
    RefPtr<TMXTiledMap> map = TMXTiledMap::create(rptest::testData("tmx/node/render.tmx").string(), &error);
    rp::AutoreleasePool::shared().drain();
    EXPECT_TRUE(map) << error;
    maps_.push_back(map);
    return map.get();
  }

  std::vector<std::uint8_t> draw(TMXTiledMap& map) { return rptest::maps::drawMap(*renderer_, map, *target_); }

  std::unique_ptr<rp::EglHeadlessContext> context_;
  std::unique_ptr<rp::RenderTarget> target_;
  std::unique_ptr<rp::Renderer> renderer_;
  std::vector<RefPtr<TMXTiledMap>> maps_;
};

// A removal, a tile moved to another tileset's mesh, a flip within one mesh, and a tile of a
// texture the layer had no mesh for.
void edit(TMXTiledMap& map) {
  map.layerNamed("flips")->removeTileAt({0, 0});
  map.layerNamed("flips")->setTileGID(14 | rp::kTMXTileHorizontalFlag, {2, 0});
  map.layerNamed("tall")->setTileGID(16, {0, 5}, rp::kTMXTileVerticalFlag);
  map.layerNamed("pictures")->setTileGID(3 | rp::kTMXTileDiagonalFlag, {5, 6});
}

// Whether the rectangle of `width` x `height` pixels from (`left`, `top`) is all black.
bool blank(const std::vector<std::uint8_t>& pixels, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * kMapPixels.width + x) * 4;
      if (p[0] != 0 || p[1] != 0 || p[2] != 0) return false;
    }
  }
  return true;
}

}  // namespace

TEST_F(TileLayerDrawing, PatchedBuffersDrawWhatBuffersBuiltAfreshDraw) {
  TMXTiledMap* patched = load();
  ASSERT_NE(patched, nullptr);
  const std::vector<std::uint8_t> before = draw(*patched);
  EXPECT_FALSE(blank(before, 0, 0, 16, 16));

  edit(*patched);
  const std::vector<std::uint8_t> after = draw(*patched);
  EXPECT_TRUE(blank(after, 0, 0, 16, 16)) << "the removed tile is gone";
  EXPECT_TRUE(after != before);

  TMXTiledMap* fresh = load();
  ASSERT_NE(fresh, nullptr);
  edit(*fresh);
  EXPECT_TRUE(draw(*fresh) == after);
}

TEST_F(TileLayerDrawing, RedrawsALayerWhoseOpacityChanged) {
  TMXTiledMap* map = load();
  ASSERT_NE(map, nullptr);
  for (rp::TMXLayer* layer : map->getLayers()) layer->setVisible(layer->getLayerName() == "flips");
  const std::vector<std::uint8_t> opaque = draw(*map);
  EXPECT_FALSE(blank(opaque, 0, 0, 16, 16));

  map->layerNamed("flips")->setOpacity(0);
  EXPECT_TRUE(blank(draw(*map), 0, 0, kMapPixels.width, kMapPixels.height)) << "nothing is left to see";
  map->layerNamed("flips")->setOpacity(255);
  EXPECT_TRUE(draw(*map) == opaque);
}
