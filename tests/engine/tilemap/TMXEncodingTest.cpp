/*
 * Parses the same map from differently encoded TMX files and requires each result to equal the one
 * parsed from level.tmx. Every parameter pairs a fixture name with text that must occur in its raw
 * file, which is checked before either map is parsed. The comparison then goes through layers,
 * object groups and per-GID properties, with dictionaries flattened to string pairs so that they
 * compare by content rather than by pointer.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Value.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "support/TestSupport.h"

using rp::RefPtr;
using rp::TMXMapInfo;

namespace {

struct Encoding {
  const char* file;
  // What the fixture's <data> elements say, so the test cannot pass on a file in the wrong form.
  const char* dataElement;
};

class EveryEncoding : public testing::TestWithParam<Encoding> {};

// A failed parse is recorded as a non-fatal failure with the parser's message, and the null
// pointer is still returned, so callers must check the result before using it.
RefPtr<TMXMapInfo> load(const std::string& name) {
  std::string error;
  auto map = TMXMapInfo::createFromFile(rptest::testData("tmx/" + name).string(), &error);
  EXPECT_TRUE(map) << error;
  return map;
}

// Pairs keep the dictionary's iteration order, so a comparison is sensitive to it. Every value has
// to be a String, since the cast result is dereferenced unchecked.
std::vector<std::pair<std::string, std::string>> entries(const rp::Dictionary& dictionary) {
  std::vector<std::pair<std::string, std::string>> result;
  for (const auto& [key, value] : dictionary) result.emplace_back(key, rp::as<rp::String>(value.get())->getText());
  return result;
}

}  // namespace

// The fixtures are one map that Tiled saved in each of its layer formats (see make_fixtures.py).
TEST_P(EveryEncoding, GivesTheSameTilesFlagsAndObjectsAsCsv) {
  const Encoding& encoding = GetParam();
  std::string text = rptest::readText(rptest::testData(std::string("tmx/") + encoding.file));
  ASSERT_NE(text.find(encoding.dataElement), std::string::npos);
  auto csv = load("level.tmx");
  auto other = load(encoding.file);
  ASSERT_TRUE(csv && other);

  // Sizes are asserted, not just expected, because the loop indexes both lists with the same i.
  ASSERT_EQ(other->getLayers().size(), csv->getLayers().size());
  for (std::size_t i = 0; i < csv->getLayers().size(); ++i) {
    const auto& expected = *csv->getLayers()[i];
    const auto& actual = *other->getLayers()[i];
    EXPECT_EQ(actual.getName(), expected.getName());
    EXPECT_EQ(actual.getWidth(), expected.getWidth());
    EXPECT_EQ(actual.getHeight(), expected.getHeight());
    EXPECT_EQ(actual.getTiles(), expected.getTiles()) << expected.getName();
  }
  ASSERT_EQ(other->getObjectGroups().size(), csv->getObjectGroups().size());
  for (std::size_t i = 0; i < csv->getObjectGroups().size(); ++i) {
    const auto& expected = csv->getObjectGroups()[i]->getObjects();
    const auto& actual = other->getObjectGroups()[i]->getObjects();
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t j = 0; j < expected.size(); ++j) EXPECT_EQ(entries(*actual[j]), entries(*expected[j]));
  }
  for (std::uint32_t gid = 1; gid <= 16; ++gid) {
    auto* expected = csv->getPropertiesForGID(gid);
    auto* actual = other->getPropertiesForGID(gid);
    // Both maps may lack properties for a GID, but a one-sided null ends the test here, before
    // actual is dereferenced.
    ASSERT_EQ(actual == nullptr, expected == nullptr) << gid;
    if (expected) {
      EXPECT_EQ(entries(*actual), entries(*expected)) << gid;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EveryEncoding,
                         testing::Values(Encoding{"level-xml.tmx", "<data>\n   <tile gid=\"1\"/>"},
                                         Encoding{"level-base64.tmx", "<data encoding=\"base64\">"},
                                         Encoding{"level-zlib.tmx", "<data encoding=\"base64\" compression=\"zlib\">"},
                                         Encoding{"level-gzip.tmx", "<data encoding=\"base64\" compression=\"gzip\">"},
                                         Encoding{"level-zstd.tmx", "<data encoding=\"base64\" compression=\"zstd\">"}),
                         [](const testing::TestParamInfo<Encoding>& info) {
                           std::string name = info.param.file;
                           // Drops the 6 characters of "level-" and the 4 of ".tmx":
                           // "level-zlib.tmx" has 14, so substr(6, 4) gives "zlib". GoogleTest
                           // rejects names containing hyphens or dots.
                           return name.substr(6, name.size() - 10);
                         });
