/*
 * Runs the tool's render-map command as a separate process and judges the PNG it writes. One suite
 * compares it with the picture Tiled's own tmxrasterizer makes of the same map, allowing small
 * differences. Another demands that each encoding of the level map gives the same pixels as the
 * CSV form. The last tests feed it maps it must refuse and check the exit status, the message and
 * that no picture is left behind. Outputs go to a temporary directory that each test owns.
 */
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapRendering.h"
#include "engine/sprites/Image.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "support/TestSupport.h"
#include "support/ToolRunner.h"

namespace {

std::string fixture(const std::string& name) { return rptest::testData("tmx/" + name).string(); }

rptest::RunResult renderMap(const std::string& map, const std::string& out) {
  return rptest::runTool({"render-map", map, out});
}

std::optional<rp::Image> loadPng(const std::filesystem::path& path) {
  std::string error;
  std::optional<rp::Image> image = rp::Image::load(path.string(), &error);
  // A failed load is recorded here with its reason, but the empty optional still goes back, so the
  // caller has to check it before use.
  EXPECT_TRUE(image) << error;
  return image;
}

// Tiled widens its picture by every layer offset that reaches past the map's top or left edge, and
// puts the map that far in.
rp::Point mapOrigin(const std::string& path) {
  // The reader is used directly here, apart from the tool, just to learn the layer offsets.
  std::string error;
  rp::RefPtr<rp::TMXMapInfo> map = rp::TMXMapInfo::createFromFile(path, &error);
  EXPECT_TRUE(map) << error;
  rp::Point origin;
  if (!map) return origin;
  for (const auto& layer : map->getAllLayers()) {
    // An x offset of -2.5 asks for 3 more pixels on the left. Rounding up matches whole pixels,
    // and the largest need among the layers wins.
    origin.x = std::max(origin.x, std::ceil(-layer->getOffset().x));
    origin.y = std::max(origin.y, std::ceil(-layer->getOffset().y));
  }
  return origin;
}

// One map with what the rasterizer must be told to leave out and the size our picture must have.
struct MapCase {
  const char* name;
  const char* file;
  // Layers tmxrasterizer draws that are not tile layers: object groups and image layers.
  std::vector<std::string> hidden;
  int width;
  int height;
};

class AgainstTmxrasterizer : public testing::TestWithParam<MapCase> {};

}  // namespace

// level.tmx: two tilesets (one external), flips, a hidden layer inside a group, group opacity and
// offsets. node/render.tmx: every flip combination, margin and spacing, tiles taller than their
// cells with a tileset offset, an image collection, layer opacity and a layer offset.
TEST_P(AgainstTmxrasterizer, AgreesOnNearlyEveryPixel) {
  const MapCase& c = GetParam();
  rptest::TempDir dir;
  const std::string map = fixture(c.file);
  std::vector<std::string> rasterize{"tmxrasterizer", "--no-smoothing"};
  // One option pair for each layer, since our picture holds tile layers only and the extra ones
  // would count as differences.
  for (const std::string& layer : c.hidden) rasterize.insert(rasterize.end(), {"--hide-layer", layer});
  rasterize.insert(rasterize.end(), {map, dir.file("tiled.png").string()});
  // Qt's offscreen platform lets the rasterizer run without a display. It is looked up on PATH,
  // and if it cannot start the status is -1 and the test fails rather than skips.
  rptest::RunResult tiled = rptest::runProgram(rasterize, {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_EQ(tiled.status, 0) << tiled.err;
  rptest::RunResult ours = renderMap(map, dir.file("ours.png").string());
  ASSERT_EQ(ours.status, 0) << ours.err;
  // A successful run must also be silent, so a warning about the fixture fails the test.
  EXPECT_EQ(ours.err, "");

  std::optional<rp::Image> reference = loadPng(dir.file("tiled.png"));
  std::optional<rp::Image> rendered = loadPng(dir.file("ours.png"));
  // Both pictures are dereferenced below, so the test has to stop here if either did not load.
  ASSERT_TRUE(reference && rendered);
  EXPECT_EQ(rendered->getWidth(), c.width);
  EXPECT_EQ(rendered->getHeight(), c.height);
  const rp::Point origin = mapOrigin(map);
  // Tiled blends opacity in its own integer steps; one or two levels apart is the same colour.
  const rptest::maps::Agreement agreement = rptest::maps::compareOverBlack(
      *rendered, *reference, static_cast<int>(origin.x), static_cast<int>(origin.y), 3);
  // For the 128 x 96 map this lets at most 122 of the 12288 pixels differ.
  EXPECT_GE(agreement.fraction(), 0.99) << agreement.agreeing << " of " << agreement.pixels << " pixels agree";
  // Two black pictures would agree perfectly, so at least a quarter of the pixels must show
  // something in the reference.
  EXPECT_GE(agreement.drawn, agreement.pixels / 4) << "the map must draw enough to be worth comparing";
  // Like Tiled's picture, ours leaves the background transparent and keeps layer opacity as alpha.
  const rptest::maps::Agreement alpha = rptest::maps::compareAlpha(
      *rendered, *reference, static_cast<int>(origin.x), static_cast<int>(origin.y), 3);
  EXPECT_GE(alpha.fraction(), 0.99) << alpha.agreeing << " of " << alpha.pixels << " alpha values agree";
  // In the alpha comparison `drawn` counts transparent reference pixels, the reverse of its sense
  // above.
  EXPECT_GT(alpha.drawn, 0u) << "the map must leave some of its background transparent";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AgainstTmxrasterizer,
                         testing::Values(MapCase{"Level", "level.tmx", {"things", "triggers", "sky"}, 128, 96},
                                         MapCase{"EveryFlipAndTileset", "node/render.tmx", {}, 160, 128}),
                         [](const testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

class EveryEncoding : public testing::TestWithParam<const char*> {};

// The parameter completes the file name, as in level-zstd.tmx, and also names the test.
TEST_P(EveryEncoding, RendersExactlyAsTheCsvMap) {
  rptest::TempDir dir;
  ASSERT_EQ(renderMap(fixture("level.tmx"), dir.file("csv.png").string()).status, 0);
  const std::string name = std::string("level-") + GetParam() + ".tmx";
  rptest::RunResult run = renderMap(fixture(name), dir.file("encoded.png").string());
  ASSERT_EQ(run.status, 0) << run.err;
  std::optional<rp::Image> csv = loadPng(dir.file("csv.png"));
  std::optional<rp::Image> encoded = loadPng(dir.file("encoded.png"));
  ASSERT_TRUE(csv && encoded);
  EXPECT_EQ(encoded->getWidth(), csv->getWidth());
  EXPECT_EQ(encoded->getHeight(), csv->getHeight());
  // No tolerance here: both pictures come from the same renderer, so any difference comes from
  // reading the layer data.
  EXPECT_TRUE(encoded->getData() == csv->getData()) << name;
}

INSTANTIATE_TEST_SUITE_P(Tiled, EveryEncoding, testing::Values("xml", "base64", "zlib", "gzip", "zstd"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(RenderMapCommand, RefusesAMapLargerThanGLCanRenderInto) {
  rptest::TempDir dir;
  // The tileset image really exists, so that the size of the map is what gets it refused and not a
  // missing file.
  ASSERT_TRUE(rp::Image(16, 16).savePNG(dir.file("tiles.png").string()));
  const std::string map =
      dir.write("huge.tmx",
                "<map version=\"1.8\" orientation=\"orthogonal\" width=\"3\" height=\"1\" tilewidth=\"30000\" "
                "tileheight=\"16\">\n"
                " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"1\" columns=\"1\">\n"
                "  <image source=\"tiles.png\" width=\"16\" height=\"16\"/>\n </tileset>\n"
                " <layer id=\"1\" name=\"ground\" width=\"3\" height=\"1\"><data encoding=\"csv\">1,0,1</data></layer>\n"
                "</map>\n")
          .string();
  // Three cells of 30000 pixels make the width of 90000 that the message must state.
  const std::string out = dir.file("huge.png").string();
  rptest::RunResult run = renderMap(map, out);
  EXPECT_EQ(run.status, 1);
  // Searching backwards from position 0 can only match at the start. The text after it holds the
  // limit, which depends on the GL implementation, so it is not compared.
  EXPECT_EQ(run.err.rfind(map + ": the map is 90000 x 16 pixels, larger than the ", 0), 0u) << run.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(RenderMapCommand, ReportsAMapItCannotReadWithTheReadersMessage) {
  rptest::TempDir dir;
  const std::string missing = dir.file("absent.tmx").string();
  rptest::RunResult run = renderMap(missing, dir.file("absent.png").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, missing + ": no such file\n");
  // The command must not leave an empty or partial picture after a failed read.
  EXPECT_FALSE(std::filesystem::exists(dir.file("absent.png")));
}
