/*
 * Checks TMXTiledMap, the node built from a TMX file, as game code uses it: tile layers as
 * children, object groups and layers found by name, properties by GID, and failures reported to
 * the caller or the log. Maps come from loadMap, which drains the autorelease pool before a test
 * sees them, so whatever a test touches must be owned by the map. The texture cache and the file
 * directories are shared by the whole process, so the fixture empties the first and the test that
 * changes the second puts them back.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/TextureCache.h"
#include "engine/tilemap/TMXTileFlags.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/TestSupport.h"

using rp::Dictionary;
using rp::Point;
using rp::RefPtr;
using rp::Size;
using rp::String;
using rp::TMXLayer;
using rp::TMXTiledMap;

namespace {

std::string levelPath() { return rptest::testData("tmx/level.tmx").string(); }

// Returns null after reporting the reader's message, so tests still assert the map before they use
// it.
RefPtr<TMXTiledMap> loadMap(const std::string& path) {
  std::string error;
  RefPtr<TMXTiledMap> map = TMXTiledMap::create(path, &error);
  // The RefPtr already holds the map at this point. Draining now leaves only objects that
  // something really owns, so a layer or dictionary kept alive merely by the pool would show up in
  // the tests.
  rp::AutoreleasePool::shared().drain();
  EXPECT_TRUE(map) << error;
  return map;
}

std::string text(const Dictionary* dictionary, const std::string& key) {
  const auto* value = dictionary ? dictionary->objectForKeyAs<String>(key) : nullptr;
  return value ? value->getText() : "<absent>";
}

// Keeps the order of the given list, so that tests can check the order of layers by name.
std::vector<std::string> names(const std::vector<TMXLayer*>& layers) {
  std::vector<std::string> result;
  for (const TMXLayer* layer : layers) result.push_back(layer->getLayerName());
  return result;
}

// Shared base of the plain and the parameterised tests, so that both clean up the texture cache.
class TMXTiledMapTest : public testing::Test {
 protected:
  // Runs after the test body has released its maps. Without it, textures loaded by one test would
  // still be cached for the next.
  void TearDown() override { rp::TextureCache::shared().removeAllTextures(); }
};

}  // namespace

TEST_F(TMXTiledMapTest, HasTheMapsSizesAndItsTileLayersAsChildrenInMapOrder) {
  RefPtr<TMXTiledMap> map = loadMap(levelPath());
  ASSERT_TRUE(map);
  EXPECT_EQ(map->getMapSize(), Size(8, 6));
  EXPECT_EQ(map->getTileSize(), Size(16, 16));
  // The content size is in pixels: 8 * 16 = 128 wide and 6 * 16 = 96 high.
  EXPECT_EQ(map->getContentSize(), Size(128, 96));
  EXPECT_EQ(map->getPosition(), Point(0, 0));
  EXPECT_EQ(map->getAnchorPoint(), Point(0, 0));

  ASSERT_EQ(map->getChildrenCount(), 4u) << "the image layer is not a tile layer";
  EXPECT_EQ(names(map->getLayers()), (std::vector<std::string>{"background", "ground", "hidden", "pickups"}));
  for (std::size_t i = 0; i < map->getChildrenCount(); ++i) {
    // Children and layers list the same nodes in the same order, and the z-order starts out as the
    // layer's index in the map.
    EXPECT_EQ(map->getChildren()[i].get(), map->getLayers()[i]);
    EXPECT_EQ(map->getChildren()[i]->getZOrder(), static_cast<int>(i));
  }
  EXPECT_EQ(map->layerNamed("pickups"), map->getLayers()[3]);
  EXPECT_EQ(map->layerNamed("things"), nullptr) << "an object group is no tile layer";
  EXPECT_EQ(map->layerNamed("sky"), nullptr);
}

// Group layers already folded in: "ground" and "hidden" sit in the group "world" (offset (8, -4),
// opacity 0.5) and "hidden" also in the invisible group "inner".
struct LayerCase {
  const char* name;
  bool visible;
  // The map's fraction scaled to 0..255 and rounded to the nearest whole number: 0.5 gives 127.5
  // and so 128, 0.75 gives 191.25 and so 191.
  std::uint8_t opacity;
  // Tiled's summed offset with the sign of y turned, so (9, -2) in the file is (9, 2) here.
  Point position;
  // A key to look up, which may be one the layer lacks; the expected value is then "<absent>". An
  // empty value is different and means that the property exists without text.
  const char* property;
  const char* value;
};

// The base class is already a gtest fixture, so only the parameter interface is added.
// TestWithParam would bring in testing::Test a second time.
class MapLayers : public TMXTiledMapTest, public testing::WithParamInterface<LayerCase> {};

TEST_P(MapLayers, TakeSizePropertiesVisibilityOpacityAndOffsetFromTheMap) {
  const LayerCase& c = GetParam();
  RefPtr<TMXTiledMap> map = loadMap(levelPath());
  ASSERT_TRUE(map);
  TMXLayer* layer = map->layerNamed(c.name);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getLayerSize(), Size(8, 6));
  EXPECT_EQ(layer->getMapTileSize(), Size(16, 16));
  EXPECT_EQ(layer->getContentSize(), Size(128, 96));
  EXPECT_EQ(layer->isVisible(), c.visible);
  EXPECT_EQ(layer->getOpacity(), c.opacity);
  EXPECT_EQ(layer->getPosition(), c.position) << "Tiled's offset, with y turned up";
  EXPECT_EQ(text(layer->getProperties(), c.property), c.value);
  // The layer's own lookup must agree with reading its dictionary directly, also for a key that is
  // missing.
  String* property = layer->propertyNamed(c.property);
  EXPECT_EQ(property ? property->getText() : "<absent>", c.value);
}

// "collision" is a property of another layer and "note" one of an enclosing group. Neither may
// leak into the layers checked here.
INSTANTIATE_TEST_SUITE_P(
    Level, MapLayers,
    testing::Values(LayerCase{"background", true, 255, {0, 0}, "collision", "<absent>"},
                    LayerCase{"ground", true, 128, {9, 2}, "z", "3"},
                    LayerCase{"hidden", false, 128, {10, 2}, "note", "<absent>"},
                    LayerCase{"pickups", true, 191, {0, 0}, "pickups", ""}),
    [](const testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST_F(TMXTiledMapTest, ReadsMapPropertiesAsText) {
  RefPtr<TMXTiledMap> map = loadMap(levelPath());
  ASSERT_TRUE(map);
  EXPECT_EQ(map->getProperties()->count(), 6u);
  ASSERT_NE(map->propertyNamed("sport"), nullptr);
  EXPECT_EQ(map->propertyNamed("sport")->getText(), "Run");
  EXPECT_EQ(map->propertyNamed("gravity")->getText(), "-12.5");
  EXPECT_EQ(map->propertyNamed("Sport"), nullptr) << "keys are compared case-sensitively";

  RefPtr<TMXTiledMap> classes = loadMap(rptest::testData("tmx/class-names.tmx").string());
  ASSERT_TRUE(classes);
  // The property is there as a nested Dictionary, so code that needs it has to go through
  // getProperties, since propertyNamed yields only text.
  EXPECT_NE(classes->getProperties()->objectForKeyAs<Dictionary>("stats"), nullptr);
  EXPECT_EQ(classes->propertyNamed("stats"), nullptr) << "a class-typed property is not text";
}

TEST_F(TMXTiledMapTest, WritesToAGIDsDictionaryAreSeenByEveryTileOfThatGID) {
  RefPtr<TMXTiledMap> map = loadMap(levelPath());
  ASSERT_TRUE(map);
  TMXLayer* ground = map->layerNamed("ground");
  ASSERT_NE(ground, nullptr);
  // GID 10 stands in three cells, flipped three ways.
  const std::vector<Point> triangles = {{5, 2}, {4, 3}, {3, 4}};
  // The cell is flipped, yet the lookup leads to the dictionary of plain GID 10.
  Dictionary* shared = map->propertiesForGID(ground->tileGIDAt(triangles[0]));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(text(shared, "triangle"), "1");

  shared->setObject(String::create("true"), "death");
  shared->setObject(String::create("4"), "tileX");
  // From here on the two new strings live only if the dictionary holds them itself.
  rp::AutoreleasePool::shared().drain();
  for (const Point& cell : triangles) {
    std::uint32_t flags = 0;
    Dictionary* seen = map->propertiesForGID(ground->tileGIDAt(cell, &flags) | flags);
    EXPECT_EQ(seen, shared);
    EXPECT_EQ(text(seen, "death"), "true");
    EXPECT_EQ(text(seen, "tileX"), "4");
  }
  // A tile written later with that GID shares the dictionary too.
  ground->setTileGID(10, {0, 0});
  EXPECT_EQ(text(map->propertiesForGID(ground->tileGIDAt({0, 0})), "death"), "true");

  // The cell at (2, 5) holds GID 9 turned diagonally and must share the dictionary of the unturned
  // tile.
  EXPECT_EQ(map->propertiesForGID(ground->tileGIDAt({2, 5})), map->propertiesForGID(9));
  EXPECT_EQ(map->propertiesForGID(0), nullptr);
  EXPECT_EQ(map->propertiesForGID(13), nullptr) << "a tile without properties has no dictionary";

  // The changed map is still alive here, so loading the same file again must build new
  // dictionaries and not hand out the changed ones.
  RefPtr<TMXTiledMap> next = loadMap(levelPath());
  ASSERT_TRUE(next);
  EXPECT_EQ(text(next->propertiesForGID(10), "death"), "<absent>") << "the next level starts from the file";
}

// The objects of level.tmx's "things" (group offset (8, -4)) and "triggers" (offset (0, 16)), on a
// map 96 pixels high: "x" and "y" are the lower-left corner with y up.
struct ObjectCase {
  const char* name;
  const char* group;
  // Position of the object within its group, in file order.
  std::size_t index;
  const char* x;
  const char* y;
  const char* width;
  const char* height;
};

class MapObjects : public TMXTiledMapTest, public testing::WithParamInterface<ObjectCase> {};

TEST_P(MapObjects, AreDictionariesInTheLevelsBottomLeftConvention) {
  const ObjectCase& c = GetParam();
  RefPtr<TMXTiledMap> map = loadMap(levelPath());
  ASSERT_TRUE(map);
  rp::TMXObjectGroup* group = map->objectGroupNamed(c.group);
  ASSERT_NE(group, nullptr);
  // Indexing past the end of the list would be undefined, so a fixture with too few objects has to
  // stop the test here.
  ASSERT_LT(c.index, group->getObjects().size());
  const Dictionary* object = group->getObjects()[c.index].get();
  EXPECT_EQ(text(object, "x"), c.x);
  EXPECT_EQ(text(object, "y"), c.y);
  EXPECT_EQ(text(object, "width"), c.width);
  EXPECT_EQ(text(object, "height"), c.height);
}

// A text object converts like a rectangle: 96 - 60 - 10 + 4 = 30. In the last case the group is
// moved down, so its offset is subtracted: 96 - 16 - 16 - 16 = 48.
INSTANTIATE_TEST_SUITE_P(
    Level, MapObjects,
    testing::Values(
        // Tiled's (16, 48) is the top-left corner of a 16 x 32 rectangle: 96 - 48 - 32 = 16, +4 offset.
        ObjectCase{"Rectangle", "things", 0, "24", "20", "16", "32"},
        // A tile object's (96, 80) is already its bottom-left corner: 96 - 80 = 16, +4 offset.
        ObjectCase{"TileObject", "things", 1, "104", "20", "16", "16"},
        ObjectCase{"Text", "things", 7, "28", "30", "40", "10"},
        ObjectCase{"RectangleInAGroupMovedDown", "triggers", 0, "32", "48", "48", "16"}),
    [](const testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });

TEST_F(TMXTiledMapTest, FindsObjectGroupsByNameInMapOrder) {
  RefPtr<TMXTiledMap> map = loadMap(levelPath());
  ASSERT_TRUE(map);
  ASSERT_EQ(map->getObjectGroups().size(), 2u);
  EXPECT_EQ(map->objectGroupNamed("things"), map->getObjectGroups()[0].get());
  EXPECT_EQ(map->objectGroupNamed("triggers"), map->getObjectGroups()[1].get());
  // A tile layer with this name exists, but the search covers object groups only.
  EXPECT_EQ(map->objectGroupNamed("ground"), nullptr);
  EXPECT_EQ(text(map->objectGroupNamed("things")->getObjects()[0].get(), "type"), "Player");
}

// The list of layers follows the z-order and not the file. With the layers at 0 to 3, moving
// "background" to 5 puts it last, and moving "pickups" to -1 puts it first. The others keep their
// values and are not renumbered.
TEST_F(TMXTiledMapTest, ReordersLayersLikeAnyChild) {
  RefPtr<TMXTiledMap> map = loadMap(levelPath());
  ASSERT_TRUE(map);
  map->reorderChild(map->layerNamed("background"), 5);
  EXPECT_EQ(names(map->getLayers()), (std::vector<std::string>{"ground", "hidden", "pickups", "background"}));
  map->reorderChild(map->layerNamed("pickups"), -1);
  EXPECT_EQ(names(map->getLayers()), (std::vector<std::string>{"pickups", "ground", "hidden", "background"}));
  EXPECT_EQ(map->layerNamed("background")->getZOrder(), 5);
  EXPECT_EQ(map->layerNamed("pickups")->getZOrder(), -1);
}

TEST_F(TMXTiledMapTest, FindsItsFileThroughTheResourceDirectory) {
  rp::FileUtils& files = rp::FileUtils::shared();
  // Both directories are copied before they are changed, because FileUtils is one shared object
  // and later tests rely on its old state.
  const std::string root = files.getRootDirectory();
  const std::string resources = files.getResourceDirectory();
  files.setRootDirectory(rptest::testData().string());
  files.setResourceDirectory("tmx");
  std::string error;
  RefPtr<TMXTiledMap> map = TMXTiledMap::create("level.tmx", &error);
  rp::AutoreleasePool::shared().drain();
  // Restored before the assertion, since a failing ASSERT leaves the function at once and would
  // skip these calls.
  files.setRootDirectory(root);
  files.setResourceDirectory(resources);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->getLayers().size(), 4u);
}

TEST_F(TMXTiledMapTest, FailsWithTheReadersMessage) {
  rptest::TempDir dir;
  const std::string missing = dir.file("absent.tmx").string();
  std::string error;
  EXPECT_EQ(TMXTiledMap::create(missing, &error), nullptr);
  EXPECT_EQ(error, missing + ": no such file");

  // Capturing starts only now, so the list covers just the call without an error string, which
  // must log the same message exactly once.
  rptest::LogCapture log;
  EXPECT_EQ(TMXTiledMap::create(missing), nullptr);
  EXPECT_EQ(log.lines(), std::vector<std::string>{missing + ": no such file"});
}

// The XML is complete and gone.png is never written to the folder, so it is loading the image that
// fails, not reading the map.
TEST_F(TMXTiledMapTest, FailsWhenATilesetImageCannotBeLoaded) {
  rptest::TempDir dir;
  const std::string path =
      dir.write("lost.tmx",
                "<map version=\"1.8\" orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"16\" "
                "tileheight=\"16\">\n"
                " <tileset firstgid=\"1\" name=\"lost\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"1\" columns=\"1\">\n"
                "  <image source=\"gone.png\" width=\"16\" height=\"16\"/>\n </tileset>\n"
                " <layer id=\"1\" name=\"ground\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>\n"
                "</map>\n")
          .string();
  std::string error;
  EXPECT_EQ(TMXTiledMap::create(path, &error), nullptr);
  // The message must begin with the map's path and the tileset's name. What follows is only
  // required to mention the image, which leaves the loader's wording free.
  EXPECT_EQ(error.rfind(path + ": tileset 'lost': ", 0), 0u) << error;
  EXPECT_NE(error.find("gone.png"), std::string::npos) << error;
}
