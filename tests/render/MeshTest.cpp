/*
 * Checks how a mesh stores its quads and records which vertices still have to be uploaded. Nothing
 * here calls GL: markUploaded is given made-up buffer names, which stand for an upload and clear
 * the dirty state. After that, changes collect as ranges of first vertex and count, until there
 * are too many and the whole mesh counts as dirty.
 */
#include "engine/sprites/Mesh.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"

namespace {

using Range = rp::Mesh::Range;
using Ranges = std::vector<Range>;

// A mesh of 20 quads whose upload just happened, so that nothing is dirty.
rp::RefPtr<rp::Mesh> uploadedMesh() {
  rp::RefPtr<rp::Mesh> mesh = rp::makeRef<rp::Mesh>(nullptr);
  // Twenty quads make 120 vertices, so the ranges marked by the cases below all fit.
  for (int i = 0; i < 20; ++i) mesh->addQuad({});
  mesh->markUploaded(7, mesh->vertices().size());
  return mesh;
}

struct DirtyCase {
  const char* name;
  std::vector<std::pair<std::size_t, std::size_t>> marks;
  Ranges expected;
};

// GoogleTest finds this overload by its argument type and prints the name in place of the raw
// bytes of the case.
void PrintTo(const DirtyCase& c, std::ostream* out) { *out << c.name; }

class MeshDirtyRangeTest : public testing::TestWithParam<DirtyCase> {};

TEST_P(MeshDirtyRangeTest, KeepsTheRangesSortedAndMerged) {
  rp::RefPtr<rp::Mesh> mesh = uploadedMesh();
  for (auto [first, count] : GetParam().marks) mesh->markDirty(first, count);
  EXPECT_EQ(mesh->getDirtyRanges(), GetParam().expected);
  EXPECT_FALSE(mesh->isAllDirty());
}

// Ranges are start and count, not start and end. In OverlappingJoin, 10 to 20 and 5 to 13 merge
// into 5 to 20, written {5, 15}; in OneBridgingSeveral, {1, 20} reaches 21 and so links all three
// into 0 to 22.
INSTANTIATE_TEST_SUITE_P(
    Marks, MeshDirtyRangeTest,
    testing::Values(DirtyCase{"One", {{12, 6}}, {{12, 6}}},
                    DirtyCase{"ApartStaySeparateAndSorted", {{30, 6}, {0, 6}}, {{0, 6}, {30, 6}}},
                    DirtyCase{"TouchingJoin", {{0, 6}, {6, 6}}, {{0, 12}}},
                    DirtyCase{"OverlappingJoin", {{10, 10}, {5, 8}}, {{5, 15}}},
                    DirtyCase{"OneBridgingSeveral", {{0, 2}, {10, 2}, {20, 2}, {1, 20}}, {{0, 22}}},
                    DirtyCase{"InsideAnother", {{0, 30}, {6, 6}}, {{0, 30}}},
                    DirtyCase{"EmptyIgnored", {{4, 0}}, {}}),
    [](const testing::TestParamInfo<DirtyCase>& info) { return std::string(info.param.name); });

TEST(MeshTest, ANewMeshIsAllDirtyUntilUploaded) {
  rp::RefPtr<rp::Mesh> mesh = rp::makeRef<rp::Mesh>(nullptr);
  mesh->addQuad({});
  EXPECT_TRUE(mesh->isAllDirty());
  mesh->markUploaded(3, 6);
  EXPECT_FALSE(mesh->isDirty());
  EXPECT_EQ(mesh->getBufferName(), 3u);
  EXPECT_EQ(mesh->getBufferVertexCount(), 6u);
}

TEST(MeshTest, StoresAQuadAsTwoTrianglesOfItsCorners) {
  rp::RefPtr<rp::Mesh> mesh = rp::makeRef<rp::Mesh>(nullptr);
  rp::Mesh::Quad corners{rp::DrawVertex{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  EXPECT_EQ(mesh->addQuad(corners), 0u);
  EXPECT_EQ(mesh->addQuad(corners), 1u);
  ASSERT_EQ(mesh->getQuadCount(), 2u);
  const std::vector<rp::DrawVertex>& v = mesh->vertices();
  // The second quad is compared, which also proves that it starts at vertex 6. Its triangles are
  // corners 0, 1, 2 and 2, 1, 3, so both wind the same way.
  EXPECT_EQ((std::vector<rp::DrawVertex>(v.begin() + 6, v.end())),
            (std::vector<rp::DrawVertex>{corners[0], corners[1], corners[2], corners[2], corners[1], corners[3]}));
}

TEST(MeshTest, SetQuadMarksItsSixVerticesAndIgnoresIndicesPastTheEnd) {
  rp::RefPtr<rp::Mesh> mesh = uploadedMesh();
  std::uint64_t version = mesh->getVersion();
  mesh->setQuad(3, {rp::DrawVertex{5, 5}, {6, 5}, {5, 6}, {6, 6}});
  EXPECT_EQ(mesh->getDirtyRanges(), (Ranges{{18, 6}}));
  EXPECT_EQ(mesh->vertices()[18].x, 5);
  EXPECT_GT(mesh->getVersion(), version);

  // The valid indices are 0 to 19; index 20 leaves the earlier range as it was.
  mesh->setQuad(20, {});
  EXPECT_EQ(mesh->getDirtyRanges(), (Ranges{{18, 6}}));
}

TEST(MeshTest, TooManySeparateRangesBecomeOneWholeUpload) {
  rp::RefPtr<rp::Mesh> mesh = uploadedMesh();
  // The loop marks one range more than the limit. Single vertices three apart never touch, so none
  // of them merge.
  for (std::size_t i = 0; i <= rp::Mesh::kMaxDirtyRanges; ++i) mesh->markDirty(i * 3, 1);
  EXPECT_TRUE(mesh->isAllDirty());
  EXPECT_TRUE(mesh->getDirtyRanges().empty());
}

TEST(MeshTest, InvalidateForgetsTheBufferAndAsksForEverything) {
  rp::RefPtr<rp::Mesh> mesh = uploadedMesh();
  // The buffer is forgotten as well as the ranges, so the next upload cannot patch a buffer that
  // may no longer exist.
  mesh->invalidate();
  EXPECT_EQ(mesh->getBufferName(), 0u);
  EXPECT_EQ(mesh->getBufferVertexCount(), 0u);
  EXPECT_TRUE(mesh->isAllDirty());
}

}  // namespace
