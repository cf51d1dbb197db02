/*
 * Checks that a tile layer's picture follows changes made to the layer after it was first drawn.
 * The fixture loads the map, draws it through drawMap into a target of the map's size and hands
 * back the pixels. The tests draw, change tiles or opacity, draw again and compare whole pictures.
 * The order matters: without the first draw there would be nothing cached to update.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapRendering.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "render/RendererFixture.h"
#include "support/TestSupport.h"

using rp::RefPtr;
using rp::TMXTiledMap;

namespace {

constexpr rp::PixelSize kMapPixels{160, 128};

// node/render.tmx drawn by one renderer into a target of the map's size.
class TileLayerDrawing : public rptest::RendererTest {
 protected:
  void SetUp() override {
    rptest::RendererTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be asked
    // for before the target is resized.
    if (HasFatalFailure()) return;
    resize(kMapPixels);
  }

  void TearDown() override {
    // As a member, maps_ would otherwise be released only with the fixture object, after the base
    // tear-down has run.
    maps_.clear();
    rptest::RendererTest::TearDown();
  }

  TMXTiledMap* load() {
    std::string error;
    RefPtr<TMXTiledMap> map = TMXTiledMap::create(rptest::testData("tmx/node/render.tmx").string(), &error);
    // The map outlives the drain because `map` holds a reference of its own.
    rp::AutoreleasePool::shared().drain();
    EXPECT_TRUE(map) << error;
    // The fixture owns the map from here on, and the returned pointer is good until TearDown.
    maps_.push_back(map);
    return map.get();
  }

  std::vector<std::uint8_t> draw(TMXTiledMap& map) { return rptest::maps::drawMap(*renderer_, map, *target_); }

  std::vector<RefPtr<TMXTiledMap>> maps_;
};

// A removal, a tile moved to another tileset's mesh, a flip within one mesh, and a tile of a
// texture the layer had no mesh for.
void edit(TMXTiledMap& map) {
  map.layerNamed("flips")->removeTileAt({0, 0});
  // The flip flag travels inside the GID here and as a separate argument in the next call, so both
  // ways are exercised.
  map.layerNamed("flips")->setTileGID(14 | rp::kTMXTileHorizontalFlag, {2, 0});
  map.layerNamed("tall")->setTileGID(16, {0, 5}, rp::kTMXTileVerticalFlag);
  map.layerNamed("pictures")->setTileGID(3 | rp::kTMXTileDiagonalFlag, {5, 6});
}

// Whether the rectangle of `width` x `height` pixels from (`left`, `top`) is all black.
bool blank(const std::vector<std::uint8_t>& pixels, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      // Four bytes a pixel, rows from the top: pixel (2, 1) starts at byte (160 + 2) * 4 = 648.
      // Alpha is not looked at.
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
  // This draw comes before the edit so that the edit meets a layer that has already been drawn.
  const std::vector<std::uint8_t> before = draw(*patched);
  EXPECT_FALSE(blank(before, 0, 0, 16, 16));

  edit(*patched);
  const std::vector<std::uint8_t> after = draw(*patched);
  EXPECT_TRUE(blank(after, 0, 0, 16, 16)) << "the removed tile is gone";
  EXPECT_TRUE(after != before);

  TMXTiledMap* fresh = load();
  ASSERT_NE(fresh, nullptr);
  // Edited before its first draw, this map never shows the old tiles, which makes it the reference
  // for the patched one.
  edit(*fresh);
  EXPECT_TRUE(draw(*fresh) == after);
}

TEST_F(TileLayerDrawing, RedrawsALayerWhoseOpacityChanged) {
  TMXTiledMap* map = load();
  ASSERT_NE(map, nullptr);
  // With the other layers hidden, an opacity of 0 must leave the whole picture black.
  for (rp::TMXLayer* layer : map->getLayers()) layer->setVisible(layer->getLayerName() == "flips");
  const std::vector<std::uint8_t> opaque = draw(*map);
  EXPECT_FALSE(blank(opaque, 0, 0, 16, 16));

  map->layerNamed("flips")->setOpacity(0);
  EXPECT_TRUE(blank(draw(*map), 0, 0, kMapPixels.width, kMapPixels.height)) << "nothing is left to see";
  map->layerNamed("flips")->setOpacity(255);
  EXPECT_TRUE(draw(*map) == opaque);
}
