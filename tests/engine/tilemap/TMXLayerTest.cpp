#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/DrawContext.h"
#include "engine/sprites/Mesh.h"
#include "engine/sprites/TextureCache.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/TestSupport.h"

using rp::DrawVertex;
using rp::Mesh;
using rp::Point;
using rp::RefPtr;
using rp::TMXLayer;
using rp::TMXTiledMap;

namespace {

constexpr std::uint32_t kH = rp::kTMXTileHorizontalFlag;
constexpr std::uint32_t kV = rp::kTMXTileVerticalFlag;
constexpr std::uint32_t kD = rp::kTMXTileDiagonalFlag;

RefPtr<TMXTiledMap> loadMap(const std::string& name) {
  std::string error;
  RefPtr<TMXTiledMap> map = TMXTiledMap::create(rptest::testData("tmx/" + name).string(), &error);
  rp::AutoreleasePool::shared().drain();
  EXPECT_TRUE(map) << error;
  return map;
}

// Tiles, meshes and textures of one map, dropped again after each test.
class TMXLayerTest : public testing::Test {
 protected:
  void TearDown() override { rp::TextureCache::shared().removeAllTextures(); }

  TMXLayer* layer(const std::string& map, const std::string& name) {
    maps_.push_back(loadMap(map));
    TMXLayer* found = maps_.back() ? maps_.back()->layerNamed(name) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  std::vector<RefPtr<TMXTiledMap>> maps_;
};

// As if the renderer had uploaded every mesh: from here on only what changes is dirty.
void markUploaded(const TMXLayer& layer) {
  for (const RefPtr<Mesh>& mesh : layer.getMeshes()) mesh->markUploaded(1, mesh->vertices().size());
}

// The mesh and quad that draw the tile at the cell whose bottom-left corner is `corner`, found by
// the quad's first vertex: Mesh::Quad's bottom left.
struct QuadAt {
  Mesh* mesh = nullptr;
  std::size_t quad = 0;
};
QuadAt quadAt(const TMXLayer& layer, Point corner) {
  for (const RefPtr<Mesh>& mesh : layer.getMeshes()) {
    for (std::size_t quad = 0; quad < mesh->getQuadCount(); ++quad) {
      const DrawVertex* v = mesh->vertices().data() + quad * Mesh::kVerticesPerQuad;
      bool hasArea = v[0].x != v[1].x || v[0].y != v[2].y;
      if (hasArea && v[0].x == corner.x && v[0].y == corner.y) return {mesh.get(), quad};
    }
  }
  return {};
}

// The four corners of a quad in Mesh::Quad order, from the two triangles Mesh writes.
std::vector<DrawVertex> corners(const QuadAt& at) {
  const DrawVertex* v = at.mesh->vertices().data() + at.quad * Mesh::kVerticesPerQuad;
  return {v[0], v[1], v[2], v[5]};
}

// Notes what a layer draws, through a transform and a visible rectangle of the test's choosing.
class RecordingContext final : public rp::DrawContext {
 public:
  struct Triangles {
    rp::Texture2D* texture = nullptr;
    std::vector<DrawVertex> vertices;
  };

  const rp::AffineTransform& getModelViewTransform() const override { return transform; }
  rp::Rect getVisibleRect() const override { return visible ? *visible : DrawContext::getVisibleRect(); }
  void drawTriangleStrip(const std::string&, rp::Texture2D*, const DrawVertex*, std::size_t,
                         const rp::BlendFunc&) override {
    ++otherDraws;
  }
  void drawTriangles(const std::string&, rp::Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                     const rp::BlendFunc&) override {
    triangles.push_back({texture, std::vector<DrawVertex>(vertices, vertices + count)});
  }
  void drawMesh(Mesh&) override { ++otherDraws; }

  // The columns of the tiles drawn, from the left edge of each tile's quad, call by call.
  std::vector<int> columns(float tileWidth) const {
    std::vector<int> found;
    for (const Triangles& call : triangles) {
      for (std::size_t quad = 0; quad < call.vertices.size(); quad += Mesh::kVerticesPerQuad) {
        found.push_back(static_cast<int>(call.vertices[quad].x / tileWidth));
      }
    }
    return found;
  }

  rp::AffineTransform transform = rp::AffineTransform::identity();
  std::optional<rp::Rect> visible;
  std::vector<Triangles> triangles;
  int otherDraws = 0;
};

}  // namespace

// level.tmx's "ground" row by row: 9 plain, then GID 10 flipped horizontally, vertically and both,
// GID 9 flipped diagonally and with the hexagonal bit, which is a flag and never part of the GID.
struct GIDCase {
  const char* name;
  Point coord;
  std::uint32_t gid;
  std::uint32_t flags;
};

class TileGIDAt : public TMXLayerTest, public testing::WithParamInterface<GIDCase> {};

TEST_P(TileGIDAt, GivesTheGIDWithoutFlagsAndTheFlagsApart) {
  const GIDCase& c = GetParam();
  TMXLayer* ground = layer("level.tmx", "ground");
  ASSERT_NE(ground, nullptr);
  std::uint32_t flags = 0xFFFFFFFFu;
  EXPECT_EQ(ground->tileGIDAt(c.coord, &flags), c.gid);
  EXPECT_EQ(flags, c.flags);
  EXPECT_EQ(ground->tileGIDAt(c.coord), c.gid);
}

INSTANTIATE_TEST_SUITE_P(
    Ground, TileGIDAt,
    testing::Values(GIDCase{"Plain", {0, 5}, 9, 0}, GIDCase{"Horizontal", {5, 2}, 10, kH},
                    GIDCase{"Vertical", {4, 3}, 10, kV}, GIDCase{"BothWays", {3, 4}, 10, kH | kV},
                    GIDCase{"Diagonal", {2, 5}, 9, kD},
                    GIDCase{"HexagonalBit", {4, 5}, 9, rp::kTMXTileRotatedHexagonal120Flag},
                    GIDCase{"Empty", {0, 0}, 0, 0}, GIDCase{"FractionsNameTheTileTheyFallIn", {5.9f, 2.1f}, 10, kH},
                    GIDCase{"LeftOfTheLayer", {-0.5f, 5}, 0, 0}, GIDCase{"BelowTheLayer", {0, 6}, 0, 0},
                    GIDCase{"RightOfTheLayer", {8, 5}, 0, 0}),
    [](const testing::TestParamInfo<GIDCase>& info) { return std::string(info.param.name); });

TEST_F(TMXLayerTest, PositionsAreBottomLeftCornersWithTheOriginAtTheMapsBottomLeft) {
  TMXLayer* ground = layer("level.tmx", "ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->positionAt({0, 0}), Point(0, 80));
  EXPECT_EQ(ground->positionAt({0, 5}), Point(0, 0));
  EXPECT_EQ(ground->positionAt({7, 5}), Point(112, 0));
  EXPECT_EQ(ground->positionAt({3, 2}), Point(48, 48));
  // The layer's offset moves the node, not the positions: they stay those of the map's cells.
  EXPECT_EQ(ground->getPosition(), Point(9, 2));
  EXPECT_NE(quadAt(*ground, ground->positionAt({6, 1})).mesh, nullptr)
      << "an upright tile of the map's size stands on its cell's corner";
}

TEST_F(TMXLayerTest, SetsAndRemovesTilesWithTheirFlags) {
  TMXLayer* ground = layer("level.tmx", "ground");
  ASSERT_NE(ground, nullptr);
  std::uint32_t flags = 0;

  ground->setTileGID(12, {1, 1}, kV | kH);
  EXPECT_EQ(ground->tileGIDAt({1, 1}, &flags), 12u);
  EXPECT_EQ(flags, kV | kH);

  // What a layer reads out can be written back as it is, flags in the GID's top bits.
  ground->setTileGID(10 | kD, {2, 1});
  EXPECT_EQ(ground->tileGIDAt({2, 1}, &flags), 10u);
  EXPECT_EQ(flags, kD);

  ground->removeTileAt({5, 2});
  EXPECT_EQ(ground->tileGIDAt({5, 2}, &flags), 0u);
  EXPECT_EQ(flags, 0u);
  ground->setTileGID(0, {0, 5}, kH);
  EXPECT_EQ(ground->tileGIDAt({0, 5}, &flags), 0u);
  EXPECT_EQ(flags, 0u) << "GID 0 removes the tile, flags and all";
}

TEST_F(TMXLayerTest, IgnoresWritesOutsideAndRefusesGIDsOfNoTileset) {
  TMXLayer* ground = layer("level.tmx", "ground");
  ASSERT_NE(ground, nullptr);
  const rp::TMXLayerInfo::Tiles before = ground->getLayerInfo()->getTiles();
  ground->setTileGID(9, {8, 0});
  ground->setTileGID(9, {0, -1});
  ground->removeTileAt({-3, 2});
  {
    rptest::LogCapture log;
    ground->setTileGID(99, {1, 1});
    EXPECT_TRUE(log.contains("GID 99 at column 1, row 1 belongs to no tileset")) << log.joined();
  }
  EXPECT_EQ(ground->getLayerInfo()->getTiles(), before);
}

TEST_F(TMXLayerTest, ChangingATilePatchesOnlyItsSixVertices) {
  TMXLayer* ground = layer("level.tmx", "ground");
  ASSERT_NE(ground, nullptr);
  ASSERT_EQ(ground->getMeshes().size(), 1u);
  Mesh& mesh = *ground->getMeshes()[0];
  const std::size_t vertexCount = mesh.vertices().size();
  EXPECT_EQ(vertexCount, 13 * Mesh::kVerticesPerQuad) << "one quad per tile";

  const QuadAt before = quadAt(*ground, ground->positionAt({1, 4}));
  ASSERT_EQ(before.mesh, &mesh);
  markUploaded(*ground);
  ground->setTileGID(12, {1, 4});
  EXPECT_FALSE(mesh.isAllDirty());
  EXPECT_EQ(mesh.getDirtyRanges(), (std::vector<Mesh::Range>{{before.quad * Mesh::kVerticesPerQuad, 6}}));
  EXPECT_EQ(quadAt(*ground, ground->positionAt({1, 4})).quad, before.quad);

  markUploaded(*ground);
  ground->removeTileAt({1, 4});
  EXPECT_EQ(mesh.getDirtyRanges(), (std::vector<Mesh::Range>{{before.quad * Mesh::kVerticesPerQuad, 6}}));
  EXPECT_EQ(quadAt(*ground, ground->positionAt({1, 4})).mesh, nullptr) << "a removed tile's quad has no area";

  // The next tile placed takes the empty quad rather than growing the mesh.
  markUploaded(*ground);
  ground->setTileGID(9, {0, 0});
  EXPECT_EQ(mesh.vertices().size(), vertexCount);
  EXPECT_EQ(mesh.getDirtyRanges(), (std::vector<Mesh::Range>{{before.quad * Mesh::kVerticesPerQuad, 6}}));
  EXPECT_EQ(quadAt(*ground, ground->positionAt({0, 0})).quad, before.quad);

  markUploaded(*ground);
  ground->setTileGID(9, {0, 0});
  EXPECT_FALSE(mesh.isDirty()) << "writing what is there changes nothing";
}

TEST_F(TMXLayerTest, KeepsOneMeshPerTextureAndMovesTilesBetweenThem) {
  TMXLayer* background = layer("level.tmx", "background");
  ASSERT_NE(background, nullptr);
  ASSERT_EQ(background->getMeshes().size(), 1u);
  Mesh& props = *background->getMeshes()[0];
  EXPECT_EQ(props.getQuadCount(), 8u);

  markUploaded(*background);
  const QuadAt old = quadAt(*background, background->positionAt({3, 0}));
  background->setTileGID(9, {3, 0});
  ASSERT_EQ(background->getMeshes().size(), 2u) << "the ground tileset's texture gets a mesh of its own";
  Mesh& ground = *background->getMeshes()[1];
  EXPECT_EQ(ground.getTexture()->getPixelsWide(), 64);
  EXPECT_NE(ground.getTexture(), props.getTexture());
  EXPECT_EQ(ground.getQuadCount(), 1u);
  EXPECT_EQ(quadAt(*background, background->positionAt({3, 0})).mesh, &ground);
  EXPECT_EQ(props.getDirtyRanges(), (std::vector<Mesh::Range>{{old.quad * Mesh::kVerticesPerQuad, 6}}));

  std::vector<std::string> names;
  for (const rp::TMXTilesetInfo* tileset : background->getTilesets()) names.push_back(tileset->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"props", "ground"}));
}

// The quads are made when first needed; tiles changed before that draw as if they had been made
// with the layer. Each edit is (GID, column, row) on "background", whose top row holds GIDs 1 … 8
// of the props texture; GID 9 and up are of the ground texture.
TEST_F(TMXLayerTest, TilesChangedBeforeTheFirstDrawDrawAsIfTheQuadsWereMadeFirst) {
  struct Edit {
    std::uint32_t gid;
    int column;
    int row;
  };
  struct Case {
    const char* name;
    std::vector<Edit> edits;
  };
  const Case cases[] = {
      {"removed tiles", {{0, 0, 0}, {0, 5, 0}}},
      {"every tile of the texture removed", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0},
                                             {0, 4, 0}, {0, 5, 0}, {0, 6, 0}, {0, 7, 0}}},
      {"the first tile replaced by one of another texture", {{10, 0, 0}}},
      {"a tile on an empty cell", {{9, 0, 3}}},
      {"removed, then the cell filled again", {{0, 4, 0}, {3, 4, 0}, {9, 6, 2}}},
      {"removed, then a tile of another texture in front", {{0, 1, 0}, {12, 0, 5}}},
  };
  for (const Case& c : cases) {
    TMXLayer* madeFirst = layer("level.tmx", "background");
    TMXLayer* madeLater = layer("level.tmx", "background");
    ASSERT_TRUE(madeFirst && madeLater);
    ASSERT_FALSE(madeFirst->getMeshes().empty());
    for (TMXLayer* changed : {madeFirst, madeLater}) {
      for (const Edit& edit : c.edits) {
        changed->setTileGID(edit.gid, {static_cast<float>(edit.column), static_cast<float>(edit.row)});
      }
    }
    RecordingContext first;
    RecordingContext later;
    madeFirst->draw(first);
    madeLater->draw(later);
    ASSERT_EQ(later.triangles.size(), first.triangles.size()) << c.name;
    for (std::size_t call = 0; call < first.triangles.size(); ++call) {
      EXPECT_EQ(later.triangles[call].texture, first.triangles[call].texture) << c.name << ", call " << call;
      EXPECT_EQ(later.triangles[call].vertices, first.triangles[call].vertices) << c.name << ", call " << call;
    }
    EXPECT_EQ(madeLater->getLayerInfo()->getTiles(), madeFirst->getLayerInfo()->getTiles()) << c.name;
  }
}

TEST_F(TMXLayerTest, SamplesTilesetTexturesNearest) {
  for (const std::string name : {"flips", "spaced", "pictures"}) {
    TMXLayer* tiles = layer("node/render.tmx", name);
    ASSERT_NE(tiles, nullptr);
    ASSERT_FALSE(tiles->getMeshes().empty());
    for (const RefPtr<Mesh>& mesh : tiles->getMeshes()) {
      EXPECT_EQ(mesh->getTexture()->getTexParameters().minFilter, rp::TexFilter::Nearest) << name;
      EXPECT_EQ(mesh->getTexture()->getTexParameters().magFilter, rp::TexFilter::Nearest) << name;
      EXPECT_TRUE(mesh->getTexture()->hasPremultipliedAlpha()) << name;
    }
  }
}

// render.tmx's "flips" row 0 holds GID 1 (the top-left tile of the 64 x 32 arrows.png) with every
// flag combination, in this order. Corners are named by the texel edge each shows: L/R = u 0 or 0.25,
// T/B = v 0 or 0.5, listed bottom left, bottom right, top left, top right. Tiled swaps the axes
// first, then mirrors; the rendering test holds these against tmxrasterizer.
struct FlipCase {
  const char* name;
  int column;
  const char* corners;
};

class TileFlips : public TMXLayerTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(TileFlips, MapTheTexturesCornersAsTiledDoes) {
  const FlipCase& c = GetParam();
  TMXLayer* flips = layer("node/render.tmx", "flips");
  ASSERT_NE(flips, nullptr);
  const Point cell = flips->positionAt({static_cast<float>(c.column), 0});
  const QuadAt at = quadAt(*flips, cell);
  ASSERT_NE(at.mesh, nullptr);
  std::string shown;
  const std::vector<DrawVertex> quad = corners(at);
  for (const DrawVertex& corner : quad) {
    if (!shown.empty()) shown += ' ';
    shown += corner.u == 0 ? 'L' : corner.u == 0.25f ? 'R' : '?';
    shown += corner.v == 0 ? 'T' : corner.v == 0.5f ? 'B' : '?';
  }
  EXPECT_EQ(shown, c.corners);
  EXPECT_EQ(quad[0].x, cell.x);
  EXPECT_EQ(quad[0].y, cell.y);
  EXPECT_EQ(quad[3].x, cell.x + 16);
  EXPECT_EQ(quad[3].y, cell.y + 16);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFlag, TileFlips,
    testing::Values(FlipCase{"None", 0, "LB RB LT RT"}, FlipCase{"Horizontal", 1, "RB LB RT LT"},
                    FlipCase{"Vertical", 2, "LT RT LB RB"}, FlipCase{"HorizontalAndVertical", 3, "RT LT RB LB"},
                    FlipCase{"Diagonal", 4, "RT RB LT LB"}, FlipCase{"ClockwiseQuarterTurn", 5, "RB RT LB LT"},
                    FlipCase{"AnticlockwiseQuarterTurn", 6, "LT LB RT RB"},
                    FlipCase{"AntiDiagonal", 7, "LB LT RB RT"}),
    [](const testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.name); });

TEST_F(TMXLayerTest, DrawsTilesFromMarginSpacingAndTheirOwnImages) {
  TMXLayer* spaced = layer("node/render.tmx", "spaced");
  ASSERT_NE(spaced, nullptr);
  // GID 13 is local tile 4: column 1, row 1 of a 54 x 37 sheet with a margin of 2 and a spacing of 1.
  const std::vector<DrawVertex> tile = corners(quadAt(*spaced, spaced->positionAt({4, 2})));
  EXPECT_FLOAT_EQ(tile[2].u, 19.0f / 54);
  EXPECT_FLOAT_EQ(tile[2].v, 19.0f / 37);
  EXPECT_FLOAT_EQ(tile[1].u, 35.0f / 54);
  EXPECT_FLOAT_EQ(tile[1].v, 35.0f / 37);

  TMXLayer* pictures = layer("node/render.tmx", "pictures");
  ASSERT_NE(pictures, nullptr);
  // GID 18 is a 32 x 16 image of its own, mirrored: it covers all of its texture, twice its cell.
  const std::vector<DrawVertex> wide = corners(quadAt(*pictures, pictures->positionAt({3, 6})));
  EXPECT_EQ(wide[0].u, 1);
  EXPECT_EQ(wide[0].v, 1);
  EXPECT_EQ(wide[3].u, 0);
  EXPECT_EQ(wide[3].v, 0);
  EXPECT_EQ(wide[3].x - wide[0].x, 32);
  EXPECT_EQ(wide[3].y - wide[0].y, 16);
}

TEST_F(TMXLayerTest, StandsTallTilesOnTheirCellsBottomShiftedByTheTilesetOffset) {
  TMXLayer* tall = layer("node/render.tmx", "tall");
  ASSERT_NE(tall, nullptr);
  // Tiles of 16 x 24 with the offset (1, -2), y down; the cell (0, 5) has its corner at (0, 32).
  const Point upright = tall->positionAt({0, 5}) + Point(1, 2);
  std::vector<DrawVertex> tile = corners(quadAt(*tall, upright));
  ASSERT_EQ(tile.size(), 4u);
  EXPECT_EQ(tile[3].x - tile[0].x, 16);
  EXPECT_EQ(tile[3].y - tile[0].y, 24);
  // Turned on its side by the diagonal flag (column 8), it is 24 wide and 16 high on the same corner.
  tile = corners(quadAt(*tall, tall->positionAt({8, 5}) + Point(1, 2)));
  ASSERT_EQ(tile.size(), 4u);
  EXPECT_EQ(tile[3].x - tile[0].x, 24);
  EXPECT_EQ(tile[3].y - tile[0].y, 16);
}

TEST_F(TMXLayerTest, CarriesItsOpacityPremultipliedInTheVertexColours) {
  TMXLayer* pickups = layer("level.tmx", "pickups");
  ASSERT_NE(pickups, nullptr);
  ASSERT_EQ(pickups->getOpacity(), 191);
  auto colours = [&] {
    std::vector<int> seen;
    for (const RefPtr<Mesh>& mesh : pickups->getMeshes()) {
      for (const DrawVertex& v : mesh->vertices()) {
        if (v.r != v.a || v.g != v.a || v.b != v.a) return std::vector<int>{-1};
        if (std::find(seen.begin(), seen.end(), v.a) == seen.end()) seen.push_back(v.a);
      }
    }
    return seen;
  };
  EXPECT_EQ(colours(), std::vector<int>{191});

  RecordingContext context;
  pickups->setOpacity(64);
  markUploaded(*pickups);
  pickups->draw(context);
  EXPECT_EQ(colours(), std::vector<int>{64});
  for (const RefPtr<Mesh>& mesh : pickups->getMeshes()) EXPECT_TRUE(mesh->isAllDirty());
}

TEST_F(TMXLayerTest, DrawsTheTilesOfEachTextureInOneCall) {
  TMXLayer* pictures = layer("node/render.tmx", "pictures");
  ASSERT_NE(pictures, nullptr);
  RecordingContext context;
  pictures->draw(context);
  ASSERT_EQ(pictures->getMeshes().size(), 2u) << "one per image of the collection";
  ASSERT_EQ(context.triangles.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Mesh& mesh = *pictures->getMeshes()[i];
    EXPECT_EQ(context.triangles[i].texture, mesh.getTexture());
    EXPECT_EQ(context.triangles[i].vertices, mesh.vertices()) << "every tile of the texture, each once";
  }
  EXPECT_EQ(context.otherDraws, 0);
}

// "background" holds GIDs 1 … 8 in its top row (y 80 … 96), one 16-point cell each.
TEST_F(TMXLayerTest, DrawsOnlyTheCellsTheVisibleRectangleReaches) {
  struct Case {
    const char* name;
    rp::AffineTransform transform;
    std::optional<rp::Rect> visible;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {"no bounds", rp::AffineTransform::identity(), std::nullopt, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"the first two columns", rp::AffineTransform::identity(), rp::Rect{0, 0, 20, 100}, {0, 1}},
      {"one column inside", rp::AffineTransform::identity(), rp::Rect{36, 90, 8, 2}, {2}},
      {"below the row", rp::AffineTransform::identity(), rp::Rect{0, 0, 128, 70}, {}},
      {"right of the layer", rp::AffineTransform::identity(), rp::Rect{130, 0, 100, 100}, {}},
      {"scrolled by four columns", rp::AffineTransform::translation(-64, 0), rp::Rect{0, 0, 20, 100}, {4, 5}},
      {"zoomed in twice", rp::AffineTransform{2, 0, 0, 2, 0, 0}, rp::Rect{0, 0, 60, 200}, {0, 1}},
      {"scaled to nothing", rp::AffineTransform{0, 0, 0, 0, 0, 0}, std::nullopt, {}},
  };
  TMXLayer* background = layer("level.tmx", "background");
  ASSERT_NE(background, nullptr);
  for (const Case& c : cases) {
    RecordingContext context;
    context.transform = c.transform;
    context.visible = c.visible;
    background->draw(context);
    EXPECT_EQ(context.columns(16), c.columns) << c.name;
    EXPECT_LE(context.triangles.size(), 1u) << c.name << ": one texture, one call at most";
  }
}

TEST_F(TMXLayerTest, AtOpacityZeroDrawsNothing) {
  TMXLayer* background = layer("level.tmx", "background");
  ASSERT_NE(background, nullptr);
  background->setOpacity(0);
  RecordingContext context;
  background->draw(context);
  EXPECT_TRUE(context.triangles.empty());
  background->setOpacity(1);
  background->draw(context);
  EXPECT_EQ(context.columns(16).size(), 8u) << "a glimmer is drawn";
}
