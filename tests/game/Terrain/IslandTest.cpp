/*
 * Checks how an Island turns a list of key points into a curve of border vertices, a textured band
 * of hill vertices and one Box2D polygon fixture per curve segment. Most tests load the "plain"
 * level, build a loose island over chosen key points with islandOf, and read the results back
 * through the island's getters and its body. Terrain friction is shared by the whole process and
 * goes into fixtures as they are built, so tests set it before building and use it afterwards to
 * tell old fixtures from rebuilt ones.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TerrainFixture.h"
#include "kit/KITContentError.h"

namespace {

using Points = std::vector<rp::Point>;

// The expected counts follow from the gaps between key points: a gap gives its start point plus
// one border vertex per segment, and each segment gives four hill vertices. Gaps of 40 and 60
// points make 4 and 6 segments, so 1 + 4 + 1 + 6 = 12 border vertices but 10 * 4 = 40 hill
// vertices.
struct CurveCase {
  const char* name;
  Points keyPoints;
  int borderVertices;
  int hillVertices;
};

class IslandCurveTest : public TerrainFixture, public testing::WithParamInterface<CurveCase> {};

TEST_P(IslandCurveTest, TheCurveRunsThroughTheKeyPointsInTenPointSegments) {
  const CurveCase& curve = GetParam();
  Level& level = load("plain");
  rp::RefPtr<Island> island = islandOf(level, curve.keyPoints, false);
  ASSERT_EQ(island->getBorderVertexCount(), curve.borderVertices);
  EXPECT_EQ(island->getHillVertexCount(), curve.hillVertices);
  // A single key point has no gap and so no curve; border[0] and the last vertex below would be
  // out of range.
  if (curve.borderVertices == 0) return;
  const rp::Point* border = island->getBorderVertices();
  // The start must equal the key point exactly, while the end is reached by computed steps and is
  // allowed a rounding error.
  EXPECT_EQ(border[0], curve.keyPoints.front());
  EXPECT_NEAR(border[curve.borderVertices - 1].x, curve.keyPoints.back().x, 1e-3);
  EXPECT_NEAR(border[curve.borderVertices - 1].y, curve.keyPoints.back().y, 1e-3);
  float low = curve.keyPoints.front().y;
  float high = low;
  for (const rp::Point& point : curve.keyPoints) {
    low = std::min(low, point.y);
    high = std::max(high, point.y);
  }
  // Equal x is allowed because an inner key point appears twice, as the end of one gap and the
  // start of the next. The height bounds catch a curve that overshoots its key points.
  for (int i = 1; i < curve.borderVertices; ++i) {
    EXPECT_GE(border[i].x, border[i - 1].x) << i;
    EXPECT_GE(border[i].y, low - 1e-3) << i;
    EXPECT_LE(border[i].y, high + 1e-3) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, IslandCurveTest,
    testing::Values(
        // floor(2.5) segments of 12.5 points.
        CurveCase{"TwentyFivePointsApart", {{0, 20}, {25, 40}}, 3, 8},
        // A gap narrower than a segment gives only its start point; the next one 4 segments.
        CurveCase{"NarrowerThanASegment", {{0, 20}, {9, 40}, {49, 40}}, 1 + 1 + 4, 16},
        CurveCase{"Flat", {{0, 20}, {40, 20}, {100, 20}}, 1 + 4 + 1 + 6, 40},
        CurveCase{"OnePoint", {{30, 20}}, 0, 0}),
    [](const testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

TEST_F(TerrainFixture, TheBandReachesDownToZeroAndTheTextureHangsFromTheCurve) {
  Level& level = load("plain");
  rp::RefPtr<Island> island = islandOf(level, {{0, 20}, {25, 40}}, false, "terrain/ground.jpg");
  ASSERT_NE(island->getTexture(), nullptr);
  const rp::TexParams repeating{rp::TexFilter::Linear, rp::TexFilter::Linear, rp::TexWrap::Repeat, rp::TexWrap::Repeat};
  EXPECT_EQ(island->getTexture()->getTexParameters(), repeating);

  // Half a cosine wave: the middle vertex lies half-way up.
  const rp::Point q[] = {{0, 20}, {12.5f, 30}, {25, 40}};
  // Two segments of four vertices; neighbouring quads each carry their own copy of the shared
  // edge.
  ASSERT_EQ(island->getHillVertexCount(), 8);
  const rp::DrawVertex* vertices = island->getHillVertices();
  for (int quad = 0; quad < 2; ++quad) {
    const rp::Point& q0 = q[quad];
    const rp::Point& q1 = q[quad + 1];
    // Corners run bottom left, bottom right, top left, top right. v is 0 on the curve and grows
    // downwards to height / 64, so the middle edge at (12.5, 30) has u = 12.5 / 32 = 0.390625 and
    // v = 30 / 64 = 0.46875 at its foot.
    const rp::DrawVertex expected[] = {{q0.x, 0, q0.x / 32, q0.y / 64},
                                       {q1.x, 0, q1.x / 32, q1.y / 64},
                                       {q0.x, q0.y, q0.x / 32, 0},
                                       {q1.x, q1.y, q1.x / 32, 0}};
    for (int corner = 0; corner < 4; ++corner) {
      const rp::DrawVertex& actual = vertices[quad * 4 + corner];
      const std::string where = std::to_string(quad) + "/" + std::to_string(corner);
      EXPECT_NEAR(actual.x, expected[corner].x, 1e-4) << where;
      EXPECT_NEAR(actual.y, expected[corner].y, 1e-4) << where;
      EXPECT_NEAR(actual.u, expected[corner].u, 1e-5) << where;
      EXPECT_NEAR(actual.v, expected[corner].v, 1e-5) << where;
      EXPECT_EQ(actual.a, 255) << "drawn white: " << where;
    }
  }
}

// Texture coordinates are positions divided by the texture's size, and here there is no texture to
// ask for one. The geometry is still built: 40 points give four segments, hence 16 vertices.
TEST_F(TerrainFixture, AMissingTextureLeavesTheIslandWithoutOneAndItsCoordinatesFinite) {
  Level& level = load("plain");
  rp::RefPtr<Island> island = islandOf(level, {{0, 20}, {40, 60}}, false, "terrain/missing.jpg");
  EXPECT_EQ(island->getTexture(), nullptr);
  ASSERT_EQ(island->getHillVertexCount(), 16);
  for (int i = 0; i < island->getHillVertexCount(); ++i) {
    EXPECT_TRUE(std::isfinite(island->getHillVertices()[i].u) && std::isfinite(island->getHillVertices()[i].v)) << i;
  }
}

// One rise of 32 points over 64 and the fall back, two metres up: six segments each, the key point
// between them twice on the curve.
TEST_F(TerrainFixture, EachSegmentIsOnePolygonFixtureCarryingItsSlope) {
  Level& level = load("plain");
  Terrain::setFriction(0.35f);
  rp::RefPtr<Island> island = islandOf(level, {{0, 64}, {64, 96}, {128, 64}}, false);
  // Each 64-point gap gives floor(6.4) = 6 segments, so 7 border vertices per gap. The 14 vertices
  // form 13 neighbouring pairs, one of which is the doubled key point with no length, leaving 12
  // fixtures.
  ASSERT_EQ(island->getBorderVertexCount(), 14);
  const std::vector<b2Fixture*> fixtures = fixturesOf(island->getBody());
  ASSERT_EQ(fixtures.size(), 12u) << "the repeated key point makes no fixture";

  for (std::size_t i = 0; i < fixtures.size(); ++i) {
    b2Fixture& fixture = *fixtures[i];
    ASSERT_EQ(fixture.GetType(), b2Shape::e_polygon) << i;
    const auto& polygon = static_cast<const b2PolygonShape&>(*fixture.GetShape());
    EXPECT_EQ(polygon.m_count, 4) << i;
    EXPECT_EQ(fixture.GetDensity(), 0) << i;
    EXPECT_FLOAT_EQ(fixture.GetFriction(), 0.35f) << i;
    EXPECT_FALSE(fixture.IsSensor()) << i;
    EXPECT_EQ(fixture.GetFilterData().categoryBits, 0x0001) << i;
    EXPECT_EQ(fixture.GetFilterData().maskBits, 0xFFFF) << i;
    // Two corners above each other at either end: a metre apart, but the first piece closes the
    // island's left end down to the world's bottom.
    float left = polygon.m_vertices[0].x;
    // The vertex order inside a polygon is not relied on: the smallest x marks the left end, and
    // the loop below sorts the corners into left and right by their distance from it.
    for (int v = 0; v < polygon.m_count; ++v) left = std::min(left, polygon.m_vertices[v].x);
    for (const bool leftEnd : {true, false}) {
      std::vector<float> heights;
      for (int v = 0; v < polygon.m_count; ++v) {
        if ((std::fabs(polygon.m_vertices[v].x - left) < 1e-4f) == leftEnd) heights.push_back(polygon.m_vertices[v].y);
      }
      ASSERT_EQ(heights.size(), 2u) << i;
      const float depth = std::fabs(heights[0] - heights[1]);
      // The first key point is 64 points up, which at 32 points per metre is 2 metres, so this end
      // spans 0 to 2 instead of the usual one metre.
      if (i == 0 && leftEnd) {
        EXPECT_NEAR(std::min(heights[0], heights[1]), 0, 1e-5f);
        EXPECT_NEAR(depth, 2, 1e-5f);
      } else {
        EXPECT_NEAR(depth, 1, 1e-5f) << i << (leftEnd ? " left" : " right");
      }
    }

    const int slope = slopeOf(&fixture);
    if (i < 6) {
      EXPECT_LT(slope, 0) << "rising: " << i;
    } else {
      EXPECT_GT(slope, 0) << "falling: " << i;
    }
    // Fixture i of the rise pairs with 11 - i of the fall, for example 2 with 9. One hundredth of
    // a degree is left for rounding.
    EXPECT_NEAR(slope, -slopeOf(fixtures[11 - i]), 1) << "the fall mirrors the rise: " << i;
  }
  // The steepest chords rise 8 points over 10 2/3: atan(0.75) = 36.87 degrees.
  EXPECT_EQ(slopeOf(fixtures[2]), -3687);
  // The curve climbs as a half cosine, 64 + 16 * (1 - cos(k * pi / 6)), so segments 2 and 3 go
  // from 72 to 80 and from 80 to 88, on either side of the middle.
  EXPECT_EQ(slopeOf(fixtures[3]), -3687);
  EXPECT_EQ(slopeOf(fixtures[8]), 3687);
}

// The angle is atan(dy / dx) in degrees times 100, with the sign turned round and rounded to the
// nearest integer. GentleRise gives atan(0.2) = 11.3099 degrees, hence -1131 where cutting off
// would give -1130.
struct SlopeCase {
  const char* name;
  b2Vec2 from;
  b2Vec2 to;
  int hundredths;
};

class IslandSlopeTest : public testing::TestWithParam<SlopeCase> {};

TEST_P(IslandSlopeTest, TheSlopeIsInHundredthsOfADegreeNegativeWhenRising) {
  EXPECT_EQ(Island::slopeAngle(GetParam().from, GetParam().to), GetParam().hundredths);
}

INSTANTIATE_TEST_SUITE_P(Slopes, IslandSlopeTest,
                         testing::Values(SlopeCase{"OneMetreUp", {0, 0}, {1, 1}, -4500},
                                         SlopeCase{"OneMetreDown", {0, 1}, {1, 0}, 4500},
                                         SlopeCase{"Level", {2, 3}, {4, 3}, 0},
                                         SlopeCase{"GentleRise", {0, 0}, {1, 0.2f}, -1131},
                                         SlopeCase{"GentleFall", {5, 1}, {9, 0}, 1404},
                                         SlopeCase{"Sheer", {0, 0}, {0.001f, 2}, -8997}),
                         [](const testing::TestParamInfo<SlopeCase>& info) { return info.param.name; });

// Gaps of 40 and 60 points give 4 + 6 = 10 segments, one fixture each.
TEST_F(TerrainFixture, KeyPointsAtEqualHeightGiveFlatFixtures) {
  Level& level = load("plain");
  rp::RefPtr<Island> island = islandOf(level, {{0, 40}, {40, 40}, {100, 40}}, false);
  const std::vector<b2Fixture*> fixtures = fixturesOf(island->getBody());
  ASSERT_EQ(fixtures.size(), 10u);
  for (b2Fixture* fixture : fixtures) EXPECT_EQ(slopeOf(fixture), 0);
}

// Key points every 100 points, 31 of them; the window is 480 points wide and the camera leads by
// 0.3 of it, so a dynamic island builds from 144 points behind the player to 624 ahead.
Points longIsland() {
  Points points;
  for (int i = 0; i <= 30; ++i) points.push_back({100.0f * static_cast<float>(i), i % 2 == 0 ? 40.0f : 80.0f});
  return points;
}

// One call of updateViewOffset and the state expected after it. Fixtures keep the friction they
// were made with, so builtWithFriction differing from friction means that the step must not have
// rebuilt anything.
struct ViewStep {
  float x;
  // Set before the step: only fixtures built afterwards get it.
  float friction;
  int viewOffset;
  int first;
  int last;
  float builtWithFriction;
};

// The range starts at the last key point at or before the left bound and ends at the first one at
// or past the right bound. For offset 1000 the bounds are 856 and 1624, which gives key points 8
// (x = 800) to 17 (x = 1700). The steps share one island and depend on their order, because the
// range only moves forward.
TEST_F(TerrainFixture, ADynamicIslandRebuildsOnlyWhenTheIntegerOffsetChangesAndItsRangeMovesForward) {
  Level& level = load("plain");
  // The ranges in the table rest on this lead: 0.3 * 480 = 144 points.
  ASSERT_FLOAT_EQ(level.getPlayerOffset().x, 0.3f);
  Terrain::setFriction(0.2f);
  rp::RefPtr<Island> island = islandOf(level, longIsland());
  const ViewStep steps[] = {
      // Init: the player's starting place, the window width times the lead.
      {144, 0.2f, 144, 0, 8, 0.2f},
      // The same integer: nothing happens, not even a look at the range.
      {144.9f, 0.5f, 144, 0, 8, 0.2f},
      // A new integer, the same range: no rebuild.
      {150, 0.5f, 150, 0, 8, 0.2f},
      {1000.4f, 0.5f, 1000, 8, 17, 0.5f},
      // Back again: the range never moves back.
      {500, 0.7f, 500, 8, 17, 0.5f},
      // Past the end: the last key point lies left of the screen, nothing is left to build.
      {5000, 0.7f, 5000, 30, 30, 0.7f},
      {1000, 0.7f, 1000, 30, 30, 0.7f},
  };
  for (const ViewStep& step : steps) {
    Terrain::setFriction(step.friction);
    island->updateViewOffset(step.x);
    EXPECT_EQ(island->getViewOffset(), step.viewOffset) << step.x;
    EXPECT_EQ(island->getFirstKeyPoint(), step.first) << step.x;
    EXPECT_EQ(island->getLastKeyPoint(), step.last) << step.x;
    const std::vector<b2Fixture*> fixtures = fixturesOf(island->getBody());
    // An empty range has no fixtures to compare and no first border vertex to read, so the step
    // ends here.
    if (step.first == step.last) {
      EXPECT_TRUE(fixtures.empty()) << step.x;
      EXPECT_EQ(island->getHillVertexCount(), 0) << step.x;
      continue;
    }
    ASSERT_FALSE(fixtures.empty()) << step.x;
    EXPECT_EQ(island->getBorderVertices()[0], island->getKeyPoint(step.first)) << step.x;
    for (const b2Fixture* fixture : fixtures) EXPECT_FLOAT_EQ(fixture->GetFriction(), step.builtWithFriction) << step.x;
  }
}

TEST_F(TerrainFixture, AStaticIslandIsBuiltWholeOnceAndNeverAgain) {
  Level& level = load("plain");
  Terrain::setFriction(0.2f);
  rp::RefPtr<Island> island = islandOf(level, longIsland(), false);
  EXPECT_EQ(island->getFirstKeyPoint(), 0);
  EXPECT_EQ(island->getLastKeyPoint(), 30);
  EXPECT_EQ(island->getBorderVertexCount(), 30 * (1 + 10));
  // A second friction value exposes a rebuild: the view offset must follow the call, yet the
  // fixtures must still carry 0.2.
  Terrain::setFriction(0.6f);
  island->updateViewOffset(2500);
  EXPECT_EQ(island->getViewOffset(), 2500);
  for (const b2Fixture* fixture : fixturesOf(island->getBody())) EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
}

// failure is the full text of the expected KITContentError; fixtures is compared only when the
// island could be built.
struct LimitCase {
  const char* name;
  Points keyPoints;
  const char* failure;
  int fixtures;
};

Points evenlySpaced(int count, float spacing) {
  Points points;
  for (int i = 0; i < count; ++i) points.push_back({spacing * static_cast<float>(i), 40});
  return points;
}

class IslandLimitTest : public TerrainFixture, public testing::WithParamInterface<LimitCase> {};

TEST_P(IslandLimitTest, KeyPointsAndVerticesStopAtTheirLimits) {
  const LimitCase& limit = GetParam();
  Level& level = load("plain");
  std::string failure;
  rp::RefPtr<Island> island;
  try {
    island = islandOf(level, limit.keyPoints, false);
  } catch (const KITContentError& error) {
    failure = error.what();
  }
  EXPECT_EQ(failure, limit.failure);
  // When islandOf throws, the assignment never happens and island stays null, so a failing case is
  // done once its message has matched.
  if (!island) return;
  EXPECT_EQ(static_cast<int>(fixturesOf(island->getBody()).size()), limit.fixtures);
  EXPECT_LE(island->getBorderVertexCount(), Island::kMaxBorderVertices);
  EXPECT_LE(island->getHillVertexCount(), Island::kMaxHillVertices);
}

// The first pair stays far below the vertex limit, with 255 * 2 = 510 border vertices, so only the
// number of key points decides. The second pair has just two key points and reaches the vertex
// limit through length alone: 20480 points make 2048 segments and 2049 vertices.
INSTANTIATE_TEST_SUITE_P(
    Limits, IslandLimitTest,
    testing::Values(
        // 255 gaps of one segment each, every key point but the ends twice on the curve.
        LimitCase{"TwoHundredFiftySixKeyPointsFit", evenlySpaced(256, 10), "", 255},
        LimitCase{"TwoHundredFiftySevenKeyPoints", evenlySpaced(257, 10), "ERROR! too many key points!", 0},
        // 2047 segments: the start point and 2047 more make exactly 2048 curve vertices.
        LimitCase{"TwoThousandFortyEightVerticesFit", {{0, 40}, {20470, 40}}, "", 2047},
        LimitCase{"TwoThousandFortyNineVertices", {{0, 40}, {20480, 40}}, "ERROR! too many vertices!", 0}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
