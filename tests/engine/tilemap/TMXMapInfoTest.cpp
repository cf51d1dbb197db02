/*
 * Checks how TMX files and strings are read into a TMXMapInfo: sizes, tilesets, layers, tile
 * flags, objects and the dictionaries that hold properties. Tests that need level.tmx load a new
 * map through loadFixture, so tiles or properties changed by one test do not reach another. The
 * expected names, ids and GIDs mirror the fixture files on disk, so an edit to a fixture has to be
 * matched here. Dictionaries are read through text and keys, which turn them into plain values
 * that gtest can compare and print.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TmxTestMaps.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "support/TestSupport.h"

using rp::Dictionary;
using rp::RefPtr;
using rp::String;
using rp::TMXMapInfo;

namespace {

// Reports a failed load with the reader's message but still returns the null map, because the
// ASSERT macros need a function that returns void. Callers therefore check the map again before
// they use it.
RefPtr<TMXMapInfo> loadFixture(const std::string& name) {
  std::string error;
  auto map = TMXMapInfo::createFromFile(rptest::testData("tmx/" + name).string(), &error);
  EXPECT_TRUE(map) << error;
  return map;
}

// A null dictionary and a key without a String under it both give "<absent>", so a wrong
// expectation fails as a readable text difference and not as a crash.
std::string text(const Dictionary* dictionary, const std::string& key) {
  const auto* value = dictionary ? dictionary->objectForKeyAs<String>(key) : nullptr;
  return value ? value->getText() : "<absent>";
}

// Keeps the dictionary's own iteration order, so comparing the result also checks the order of the
// keys. The dictionary must not be null.
std::vector<std::string> keys(const Dictionary* dictionary) {
  std::vector<std::string> result;
  for (const auto& [key, value] : *dictionary) result.push_back(key);
  return result;
}

// Normalised and with forward slashes, so that appending "/props.png" gives exactly the text the
// reader is expected to produce on any platform.
std::string dataDir() { return rptest::testData("tmx").lexically_normal().generic_string(); }

}  // namespace

TEST(TMXMapInfo, ReadsMapSizeAndTypedPropertiesAsStrings) {
  auto map = loadFixture("level.tmx");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->getOrientation(), "orthogonal");
  EXPECT_EQ(map->getWidth(), 8);
  EXPECT_EQ(map->getHeight(), 6);
  EXPECT_EQ(map->getTileWidth(), 16);
  EXPECT_EQ(map->getTileHeight(), 16);
  Dictionary* properties = map->getProperties();
  EXPECT_EQ(keys(properties), (std::vector<std::string>{"borderTop", "color", "endless", "gravity", "music", "sport"}));
  EXPECT_EQ(text(properties, "borderTop"), "1");
  // Typed properties stay text: the colour keeps its "#" form and the boolean is "false", not "0".
  EXPECT_EQ(text(properties, "color"), "#ff102030");
  EXPECT_EQ(text(properties, "endless"), "false");
  EXPECT_EQ(text(properties, "gravity"), "-12.5");
  EXPECT_EQ(text(properties, "music"), "music/run.ogg");
  EXPECT_EQ(text(properties, "sport"), "Run");
}

TEST(TMXMapInfo, ReadsEmbeddedAndExternalTilesetsWithImagesRelativeToTheirFile) {
  auto map = loadFixture("level.tmx");
  ASSERT_TRUE(map);
  ASSERT_EQ(map->getTilesets().size(), 2u);
  const auto& props = *map->getTilesets()[0];
  EXPECT_EQ(props.getName(), "props");
  EXPECT_EQ(props.getFirstGid(), 1u);
  EXPECT_EQ(props.getSource(), "");
  EXPECT_EQ(props.getImageSource(), dataDir() + "/props.png");
  // Tiles are looked up by their id inside the tileset, so 0 here is GID 1 in the map.
  EXPECT_EQ(props.getTiles().at(0).type, "Prop");

  const auto& ground = *map->getTilesets()[1];
  EXPECT_EQ(ground.getName(), "ground");
  EXPECT_EQ(ground.getFirstGid(), 9u);
  EXPECT_EQ(ground.getSource(), "tilesets/ground.tsx");
  // The image is resolved against the folder of ground.tsx, not that of the map, hence the extra
  // "tilesets" in the path.
  EXPECT_EQ(ground.getImageSource(), dataDir() + "/tilesets/ground.png");
  EXPECT_EQ(ground.getTileWidth(), 16);
  EXPECT_EQ(ground.getTileHeight(), 16);
  EXPECT_EQ(ground.getColumns(), 4);
  EXPECT_EQ(ground.getTileCount(), 8);
  EXPECT_EQ(ground.getImageWidth(), 64);
  EXPECT_EQ(ground.getImageHeight(), 32);
  EXPECT_EQ(text(ground.getProperties(), "material"), "earth");

  // The first tileset covers GIDs 1 to 8. The second starts at 9 and has 8 tiles, so 16 is its
  // last GID and 17 belongs to no tileset. Flip flags must not disturb the lookup, and 0 is the
  // empty cell.
  EXPECT_EQ(map->getTilesetForGID(8), &props);
  EXPECT_EQ(map->getTilesetForGID(9 | rp::kTMXTileHorizontalFlag), &ground);
  EXPECT_EQ(map->getTilesetForGID(16), &ground);
  EXPECT_EQ(map->getTilesetForGID(17), nullptr);
  EXPECT_EQ(map->getTilesetForGID(0), nullptr);
}

TEST(TMXMapInfo, FlattensGroupsIntoMapOrderAndSkipsImageLayers) {
  auto map = loadFixture("level.tmx");
  ASSERT_TRUE(map);
  struct Expected {
    const char* name;
    int id;
    float offsetX;
    float offsetY;
    float opacity;
    bool visible;
  };
  // Offsets add up and opacities multiply through the enclosing groups: a group at (8, -4) with
  // opacity 0.5 puts "ground", itself moved by (1, 2), at (9, -2). An invisible group hides what
  // it contains. The ids skip 2, 5 and 7, so an id is not a position in this list.
  const std::vector<Expected> expected = {
      {"background", 1, 0, 0, 1, true}, {"ground", 3, 9, -2, 0.5f, true},     {"things", 4, 8, -4, 0.5f, true},
      {"hidden", 6, 10, -2, 0.5f, false}, {"pickups", 8, 0, 0, 0.75f, true}, {"triggers", 9, 0, 16, 1, false},
  };
  ASSERT_EQ(map->getAllLayers().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& layer = *map->getAllLayers()[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(layer.getName(), expected[i].name);
    EXPECT_EQ(layer.getId(), expected[i].id);
    EXPECT_EQ(layer.getOffset(), rp::Point(expected[i].offsetX, expected[i].offsetY));
    EXPECT_FLOAT_EQ(layer.getOpacity(), expected[i].opacity);
    EXPECT_EQ(layer.isVisible(), expected[i].visible);
  }
  // The six entries split into four tile layers and two object groups, each list with its own
  // numbering: "triggers" is entry 5 of all layers but object group 1.
  ASSERT_EQ(map->getLayers().size(), 4u);
  EXPECT_EQ(map->getLayers()[1]->getName(), "ground");
  ASSERT_EQ(map->getObjectGroups().size(), 2u);
  EXPECT_EQ(map->getObjectGroups()[1]->getName(), "triggers");

  Dictionary* ground = map->getLayers()[1]->getProperties();
  EXPECT_EQ(text(ground, "collision"), "true");
  EXPECT_EQ(text(ground, "z"), "3");
  EXPECT_EQ(ground->objectForKey("note"), nullptr) << "group properties stay on the group";
}

TEST(TMXMapInfo, SplitsFlipFlagsFromGIDs) {
  auto map = loadFixture("level.tmx");
  ASSERT_TRUE(map);
  const auto& ground = *map->getLayers()[1];
  ASSERT_EQ(ground.getWidth(), 8);
  ASSERT_EQ(ground.getHeight(), 6);
  struct Cell {
    int column;
    int row;
    std::uint32_t gid;
    std::uint32_t flags;
  };
  // The last two cells lie outside the 8 x 6 layer and must read as empty. Without a check on the
  // column, (8, 5) would become index 5 * 8 + 8 = 48, one past the last tile.
  const Cell cells[] = {
      {6, 1, 12, 0},
      {5, 2, 10, rp::kTMXTileHorizontalFlag},
      {4, 3, 10, rp::kTMXTileVerticalFlag},
      {3, 4, 10, rp::kTMXTileHorizontalFlag | rp::kTMXTileVerticalFlag},
      {2, 5, 9, rp::kTMXTileDiagonalFlag},
      {4, 5, 9, rp::kTMXTileRotatedHexagonal120Flag},
      {0, 0, 0, 0},
      {-1, 0, 0, 0},
      {8, 5, 0, 0},
  };
  for (const Cell& cell : cells) {
    SCOPED_TRACE(testing::Message() << "column " << cell.column << ", row " << cell.row);
    EXPECT_EQ(ground.getGIDAt(cell.column, cell.row), cell.gid);
    EXPECT_EQ(ground.getFlagsAt(cell.column, cell.row), cell.flags);
  }
  // The raw value keeps both parts together: the horizontal flag in the top bit and GID 10, which
  // is 0xA, in the low bits.
  EXPECT_EQ(ground.getRawTileAt(5, 2), 0x8000000Au);
}

TEST(TMXMapInfo, SetsAndRemovesTilesInsideTheLayerOnly) {
  auto map = loadFixture("level.tmx");
  ASSERT_TRUE(map);
  auto& ground = *map->getLayers()[1];
  ground.setTileAt(0, 0, 11, rp::kTMXTileVerticalFlag);
  EXPECT_EQ(ground.getGIDAt(0, 0), 11u);
  EXPECT_EQ(ground.getFlagsAt(0, 0), rp::kTMXTileVerticalFlag);
  // Flags are taken from the last argument alone, so the flag bit in the GID is dropped and plain
  // 12 is stored.
  ground.setTileAt(1, 0, 12 | rp::kTMXTileHorizontalFlag, 0);
  EXPECT_EQ(ground.getRawTileAt(1, 0), 12u) << "flag bits in the GID argument are not flags";
  ground.removeTileAt(6, 1);
  EXPECT_EQ(ground.getRawTileAt(6, 1), 0u);
  // This has to be a copy, not a reference, or the comparison below would hold whatever the calls
  // did.
  const rp::TMXLayerInfo::Tiles before = ground.getTiles();
  // Column 8 is the dangerous one: as a bare index, 0 * 8 + 8 would land on column 0 of row 1 and
  // overwrite a real tile.
  ground.setTileAt(8, 0, 1, 0);
  ground.setTileAt(0, -1, 1, 0);
  ground.removeTileAt(100, 100);
  EXPECT_EQ(ground.getTiles(), before);
}

TEST(TMXMapInfo, SharesOneWritableDictionaryPerGID) {
  auto map = loadFixture("level.tmx");
  ASSERT_TRUE(map);
  struct GidProperty {
    std::uint32_t gid;
    const char* key;
    const char* value;
  };
  // GIDs 12 and 14 appear twice because their dictionaries hold two checked keys each. The entries
  // span both tilesets, with 1 and 8 from the first and the others from the second.
  const GidProperty expected[] = {{1, "pickup", "feather"}, {8, "wall", "true"},  {9, "solid", "true"},
                                  {10, "triangle", "1"},    {11, "pickup", "coin"}, {12, "death", "true"},
                                  {12, "upsize", "2"},      {14, "terrain", "hill"}, {14, "terminal", "1"}};
  for (const auto& entry : expected) {
    EXPECT_EQ(text(map->getPropertiesForGID(entry.gid), entry.key), entry.value) << entry.gid;
  }
  EXPECT_EQ(map->getPropertiesForGID(2), nullptr);
  EXPECT_EQ(map->getPropertiesForGID(13), nullptr);
  EXPECT_EQ(map->getPropertiesForGID(0), nullptr);

  Dictionary* spikes = map->getPropertiesForGID(12);
  ASSERT_NE(spikes, nullptr);
  // These compare pointers, not contents: a flipped GID and the tileset's own tile 3 (12 - 9) must
  // lead to the very same dictionary.
  EXPECT_EQ(map->getPropertiesForGID(12 | rp::kTMXTileHorizontalFlag | rp::kTMXTileDiagonalFlag), spikes);
  EXPECT_EQ(map->getTilesets()[1]->getTileProperties(3), spikes);
  spikes->setObject(String::create("7"), "tileX");
  // Draining the pool gives up any reference it still holds, so the string read back next must be
  // kept alive by the dictionary itself.
  rp::AutoreleasePool::shared().drain();
  EXPECT_EQ(text(map->getPropertiesForGID(12 | rp::kTMXTileVerticalFlag), "tileX"), "7");

  auto other = loadFixture("level.tmx");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->getPropertiesForGID(12)->objectForKey("tileX"), nullptr) << "each map has its own dictionaries";
}

TEST(TMXMapInfo, ReadsClassNamesAndClassPropertiesAsTiledOneNineWritesThem) {
  auto map = loadFixture("class-names.tmx");
  ASSERT_TRUE(map);
  auto* stats = map->getProperties()->objectForKeyAs<Dictionary>("stats");
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(text(stats, "hp"), "3");
  // Class properties nest, so the inner one is again a Dictionary. Were it missing, text would
  // receive null and report "<absent>".
  EXPECT_EQ(text(stats->objectForKeyAs<Dictionary>("inner"), "deep"), "yes");
  EXPECT_EQ(map->getTilesets()[0]->getTiles().at(1).type, "Spike");

  const auto& objects = map->getObjectGroups()[0]->getObjects();
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(text(objects[0].get(), "type"), "Player");
  EXPECT_EQ(text(objects[1].get(), "type"), "Chest");
  EXPECT_EQ(text(objects[2].get(), "type"), "Legacy") << "type wins over class when a file has both";
  EXPECT_EQ(objects[3]->objectForKey("type"), nullptr) << "an object without a type has no type entry";
}

TEST(TMXMapInfo, LogsFailuresWhenNoErrorIsAsked) {
  rptest::TempDir dir;
  auto path = dir.write("broken.tmx", "<map");
  rptest::LogCapture log;
  // No error string is passed, so the message has to go to the log instead, as one line.
  EXPECT_FALSE(TMXMapInfo::createFromFile(path.string()));
  ASSERT_EQ(log.lines().size(), 1u);
  // Searching backwards from position 0 can match only at the start, which makes this a test for
  // the prefix. The rest of the message is left open.
  EXPECT_EQ(log.lines()[0].rfind(path.string() + ":1: malformed XML", 0), 0u) << log.joined();
}

TEST(TMXMapInfo, ReadsMapsHeldInMemoryRelativeToTheirPath) {
  std::string xml = rptest::readText(rptest::testData("tmx/level.tmx"));
  std::string error;
  // The content comes from the string, while the path serves as the base for relative references
  // and as the map's filename.
  auto map = TMXMapInfo::createFromString(xml, rptest::testData("tmx/copy.tmx").string(), &error);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->getTilesets()[1]->getImageSource(), dataDir() + "/tilesets/ground.png");
  EXPECT_EQ(map->getFilename(), rptest::testData("tmx/copy.tmx").string());
}
