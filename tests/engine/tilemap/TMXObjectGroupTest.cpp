/*
 * Checks the dictionaries that object groups hand to the game, and the TMXObjectInfo records that
 * keep Tiled's own view of the same objects. Tiled measures y downwards from the top of the map,
 * while the dictionaries use the lower-left corner with y up, so the expected values are results
 * of that conversion. Small maps built from strings cover one conversion rule at a time, level.tmx
 * covers a whole level, and files written to a temporary folder cover templates. Dictionaries are
 * compared through entries, which makes key order and exact number text part of the contract.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TmxTestMaps.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "support/TestSupport.h"

using rp::Dictionary;
using rp::RefPtr;
using rp::String;
using rp::TMXMapInfo;
using rp::TMXObjectInfo;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Returns pairs in the dictionary's iteration order, so a comparison also fails when the right
// entries come in the wrong order. A value that is not a String becomes a marker text instead of a
// null access.
Entries entries(const Dictionary& dictionary) {
  Entries result;
  for (const auto& [key, value] : dictionary) {
    const auto* text = rp::as<String>(value.get());
    result.emplace_back(key, text ? text->getText() : "<not a string>");
  }
  return result;
}

}  // namespace

// Every object of the fixture, as the game sees it: map height 96, the "things" group inside a group
// offset by (8, -4), the "triggers" group offset by (0, 16).
TEST(TMXObjectGroup, GivesTheGameDictionariesInLevelCoordinates) {
  std::string error;
  auto map = TMXMapInfo::createFromFile(rptest::testData("tmx/level.tmx").string(), &error);
  ASSERT_TRUE(map) << error;
  // Attributes come first and custom properties last, and an entry appears only where there is
  // something to say: "visible" is absent for the shown objects and "0" for the hidden path.
  // Points are absolute level positions, not relative to the object. The chest's GID 2147483657 is
  // 2147483648 + 9, so the dictionary keeps the flip flag. Its empty "tmxHeight" shows that a
  // property without text is still an entry.
  const std::vector<Entries> things = {
      {{"id", "1"}, {"name", "hero"}, {"type", "Player"}, {"x", "24"}, {"y", "20"}, {"width", "16"},
       {"height", "32"}, {"speed", "2.5"}},
      {{"id", "2"}, {"type", "Chest"}, {"x", "104"}, {"y", "20"}, {"width", "16"}, {"height", "16"},
       {"gid", "2147483657"}, {"tmxHeight", ""}},
      {{"id", "3"}, {"type", "Hoop"}, {"x", "48"}, {"y", "68"}, {"width", "24"}, {"height", "12"},
       {"rotation", "30"}},
      {{"id", "4"}, {"name", "spawn"}, {"x", "72"}, {"y", "68"}},
      {{"id", "5"}, {"type", "Terrain"}, {"x", "8"}, {"y", "4"}, {"points", "8,4 40,20 72,4"}},
      {{"id", "6"}, {"type", "Path"}, {"x", "18"}, {"y", "90"}, {"visible", "0"},
       {"polylinePoints", "18,90 23,84.5 28,90"}},
      {{"id", "7"}, {"name", "bat"}, {"type", "EnemyBat"}, {"x", "120"}, {"y", "36"}, {"width", "16"},
       {"height", "16"}, {"gid", "12"}, {"health", "3"}, {"mood", "seek"}},
      {{"id", "8"}, {"name", "sign"}, {"type", "Label"}, {"x", "28"}, {"y", "30"}, {"width", "40"}, {"height", "10"}},
  };
  const auto& group = *map->getObjectGroups()[0];
  ASSERT_EQ(group.getObjects().size(), things.size());
  for (std::size_t i = 0; i < things.size(); ++i) EXPECT_EQ(entries(*group.getObjects()[i]), things[i]) << i;
  // A text the map repeats is one String, whatever key or object it belongs to.
  const auto& objects = group.getObjects();
  // These compare pointers. The first two objects share the text "20", and the chest's width and
  // the bat's height share "16", while "24" and "104" are separate strings. Changing such a String
  // in place would thus change other objects too.
  EXPECT_EQ(objects[0]->objectForKey("y"), objects[1]->objectForKey("y"));
  EXPECT_EQ(objects[1]->objectForKey("width"), objects[6]->objectForKey("height"));
  EXPECT_NE(objects[0]->objectForKey("x"), objects[1]->objectForKey("x"));

  const auto& triggers = *map->getObjectGroups()[1];
  ASSERT_EQ(triggers.getObjects().size(), 1u);
  // The group's offset of 16 points down in Tiled and so lowers the object: 96 - 16 - 16 (height)
  // - 16 (offset) = 48. The line break inside the message must survive.
  EXPECT_EQ(entries(*triggers.getObjects()[0]),
            (Entries{{"id", "9"}, {"name", "note"}, {"x", "32"}, {"y", "48"}, {"width", "48"}, {"height", "16"},
                     {"message", "Watch out!\nJump now."}, {"trigger", "message"}}));
}

TEST(TMXObjectGroup, KeepsTiledsViewOfEveryShape) {
  std::string error;
  auto map = TMXMapInfo::createFromFile(rptest::testData("tmx/level.tmx").string(), &error);
  ASSERT_TRUE(map) << error;
  using Shape = TMXObjectInfo::Shape;
  // The infos run parallel to the dictionaries, with the same index for the same object, but hold
  // the values as Tiled stores them.
  const auto& infos = map->getObjectGroups()[0]->getObjectInfos();
  ASSERT_EQ(infos.size(), 8u);
  const Shape shapes[] = {Shape::kRectangle, Shape::kRectangle, Shape::kEllipse, Shape::kPoint,
                          Shape::kPolygon,   Shape::kPolyline,  Shape::kRectangle, Shape::kText};
  for (std::size_t i = 0; i < infos.size(); ++i) EXPECT_EQ(infos[i].shape, shapes[i]) << i;
  // Being a tile is separate from the shape: this object counts as a rectangle and has a GID as
  // well.
  EXPECT_TRUE(infos[1].isTile());
  // Still measured from the top. The dictionary has 96 - 80 + 4 = 20 for the same object.
  EXPECT_DOUBLE_EQ(infos[1].y, 80);
  EXPECT_DOUBLE_EQ(infos[2].rotation, 30);
  ASSERT_EQ(infos[5].points.size(), 3u);
  // Points in the info are relative to the object and run downwards. With the object at level y
  // 90, this one becomes 90 - 5.5 = 84.5 in the dictionary.
  EXPECT_DOUBLE_EQ(infos[5].points[1].y, 5.5);
  EXPECT_FALSE(infos[5].visible);
  EXPECT_EQ(infos[6].gid, 12u) << "the template's GID is renumbered into the map's tilesets";
  // The words of a text object are found only here; its dictionary has no entry for them.
  EXPECT_EQ(infos[7].text, "Hello");
}

namespace {

// One object in a small map, and the dictionary expected from it. The name becomes part of the
// gtest name, so it must be unique and made of letters, digits or underscores.
struct Conversion {
  const char* name;
  // XML placed after the tileset. It may be wrapped in further groups, as long as the map ends up
  // with exactly one object group holding one object.
  std::string objectGroup;
  // Pasted directly behind the last attribute of the tileset tag, so a value that is not empty has
  // to start with a space.
  std::string tilesetAttributes;
  Entries expected;
};

// The attributes follow the closing quote of the name directly and therefore need a leading space.
std::string objectGroup(const std::string& objects, const std::string& attributes = "") {
  return " <objectgroup id=\"2\" name=\"objects\"" + attributes + ">\n" + objects + "\n </objectgroup>";
}

// The id is fixed at 1, which is why each expected list starts with that entry. Here the space
// before the attributes is already supplied.
std::string object(const std::string& attributes, const std::string& children = "") {
  return "  <object id=\"1\" " + attributes + ">" + children + "</object>";
}

// A map of 10 x 5 tiles of 32 pixels: 160 pixels high, tiles with GIDs 1 and 2.
std::string conversionMap(const Conversion& c) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.8\" orientation=\"orthogonal\" width=\"10\" height=\"5\" tilewidth=\"32\" tileheight=\"32\">\n"
         " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"2\" columns=\"2\"" +
         c.tilesetAttributes + ">\n  <image source=\"t.png\" width=\"64\" height=\"32\"/>\n </tileset>\n" +
         c.objectGroup + "\n</map>\n";
}

class ObjectCoordinates : public testing::TestWithParam<Conversion> {};

}  // namespace

// For a shape with its origin at the top left, the level's y is the map height minus y minus the
// object's height: 160 - 64 - 32 = 64 for the plain rectangle. A group offset shifts x directly
// and y the other way: with (5, 10), x is 32 + 5 = 37 and y is 64 - 10 = 54. Nested offsets are
// summed first, so (4, -6) and (1, 1) act as (5, -5) and give 37 and 69.
TEST_P(ObjectCoordinates, TurnTiledsTopLeftIntoTheLevelsBottomLeft) {
  const Conversion& c = GetParam();
  std::string error;
  auto map = TMXMapInfo::createFromString(conversionMap(c), "conversion.tmx", &error);
  ASSERT_TRUE(map) << error;
  // Both counts are asserted because the comparison below indexes the first group and its first
  // object.
  ASSERT_EQ(map->getObjectGroups().size(), 1u);
  ASSERT_EQ(map->getObjectGroups()[0]->getObjects().size(), 1u);
  // Numbers are compared as text, so their format matters. The expected form is the shorter of
  // plain and exponent notation: 99999 stays as it is, but 100000 becomes "1e+05", and so does the
  // y of 160 - 159 + 99999.
  EXPECT_EQ(entries(*map->getObjectGroups()[0]->getObjects()[0]), c.expected);
}

// Tile objects are placed by their tileset's alignment, bottom left by default: y is 160 - 96 = 64
// with no height subtracted. The centred case takes off half a tile each way, 48 - 16 = 32 and 160
// - 80 - 16 = 64. A tile object without a size borrows the tile's 32 x 32, and a flipped GID stays
// whole, 1073741824 + 2. A polygon wins over a polyline even when it comes second in the file, and
// a property named "x" replaces the value while the entry keeps its place.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ObjectCoordinates,
    testing::Values(
        Conversion{"Rectangle", objectGroup(object(R"(x="32" y="64" width="64" height="32")")), "",
                   {{"id", "1"}, {"x", "32"}, {"y", "64"}, {"width", "64"}, {"height", "32"}}},
        Conversion{"FractionalRectangle", objectGroup(object(R"(x="0.5" y="10.25" width="3" height="4.5")")), "",
                   {{"id", "1"}, {"x", "0.5"}, {"y", "145.25"}, {"width", "3"}, {"height", "4.5"}}},
        Conversion{"Ellipse", objectGroup(object(R"(x="32" y="64" width="64" height="32")", "<ellipse/>")), "",
                   {{"id", "1"}, {"x", "32"}, {"y", "64"}, {"width", "64"}, {"height", "32"}}},
        Conversion{"TileObjectHasItsOriginAtTheBottomLeft",
                   objectGroup(object(R"(gid="1" x="32" y="96" width="32" height="32")")), "",
                   {{"id", "1"}, {"x", "32"}, {"y", "64"}, {"width", "32"}, {"height", "32"}, {"gid", "1"}}},
        Conversion{"FlippedTileObject", objectGroup(object(R"(gid="1073741826" x="32" y="96" width="32" height="32")")),
                   "", {{"id", "1"}, {"x", "32"}, {"y", "64"}, {"width", "32"}, {"height", "32"}, {"gid", "1073741826"}}},
        Conversion{"TileObjectWithoutSizeTakesTheTiles", objectGroup(object(R"(gid="2" x="0" y="32")")), "",
                   {{"id", "1"}, {"x", "0"}, {"y", "128"}, {"width", "32"}, {"height", "32"}, {"gid", "2"}}},
        Conversion{"TopLeftAlignedTileObject", objectGroup(object(R"(gid="1" x="32" y="64" width="32" height="32")")),
                   R"( objectalignment="topleft")",
                   {{"id", "1"}, {"x", "32"}, {"y", "64"}, {"width", "32"}, {"height", "32"}, {"gid", "1"}}},
        Conversion{"CenterAlignedTileObject", objectGroup(object(R"(gid="1" x="48" y="80" width="32" height="32")")),
                   R"( objectalignment="center")",
                   {{"id", "1"}, {"x", "32"}, {"y", "64"}, {"width", "32"}, {"height", "32"}, {"gid", "1"}}},
        Conversion{"BottomRightAlignedTileObject",
                   objectGroup(object(R"(gid="1" x="64" y="96" width="32" height="32")")),
                   R"( objectalignment="bottomright")",
                   {{"id", "1"}, {"x", "32"}, {"y", "64"}, {"width", "32"}, {"height", "32"}, {"gid", "1"}}},
        Conversion{"Point", objectGroup(object(R"(x="10" y="20")", "<point/>")), "",
                   {{"id", "1"}, {"x", "10"}, {"y", "140"}}},
        Conversion{"Polygon", objectGroup(object(R"(x="0" y="160")", R"(<polygon points="0,0 32,-32 64,0"/>)")), "",
                   {{"id", "1"}, {"x", "0"}, {"y", "0"}, {"points", "0,0 32,32 64,0"}}},
        Conversion{"Polyline", objectGroup(object(R"(x="8" y="8")", R"(<polyline points="0,0 -8,8.5"/>)")), "",
                   {{"id", "1"}, {"x", "8"}, {"y", "152"}, {"polylinePoints", "8,152 0,143.5"}}},
        Conversion{"GroupOffsetMovesObjects",
                   objectGroup(object(R"(x="32" y="64" width="64" height="32")"), R"( offsetx="5" offsety="10")"), "",
                   {{"id", "1"}, {"x", "37"}, {"y", "54"}, {"width", "64"}, {"height", "32"}}},
        Conversion{"NestedGroupOffsetsAddUp",
                   "<group offsetx=\"4\" offsety=\"-6\">" +
                       objectGroup(object(R"(x="32" y="64" width="64" height="32")"), R"( offsetx="1" offsety="1")") +
                       "</group>",
                   "", {{"id", "1"}, {"x", "37"}, {"y", "69"}, {"width", "64"}, {"height", "32"}}},
        // Whole numbers of up to fifteen digits take a quick path both ways; the rest the general one.
        Conversion{"SignedAndPaddedWholeNumbers", objectGroup(object(R"(x="+16" y="-8" width="0032" height="16")")), "",
                   {{"id", "1"}, {"x", "16"}, {"y", "152"}, {"width", "32"}, {"height", "16"}}},
        Conversion{"FifteenAndSixteenDigits",
                   objectGroup(object(R"(x="123456789012345" y="0" width="1234567890123456")")), "",
                   {{"id", "1"}, {"x", "123456789012345"}, {"y", "160"}, {"width", "1234567890123456"}}},
        Conversion{"FiveDigitsAndMore", objectGroup(object(R"(x="99999" y="159" width="100000" height="-99999")")),
                   "", {{"id", "1"}, {"x", "99999"}, {"y", "1e+05"}, {"width", "1e+05"}, {"height", "-99999"}}},
        Conversion{"ExponentAndFraction", objectGroup(object(R"(x="1e3" y="0.5" width="2.5E1")")), "",
                   {{"id", "1"}, {"x", "1000"}, {"y", "159.5"}, {"width", "25"}}},
        Conversion{"RepeatedAttributeCountsTheFirst", objectGroup(object(R"(x="8" x="16" xx="99" y="0" yy="1")")), "",
                   {{"id", "1"}, {"x", "8"}, {"y", "160"}}},
        Conversion{"FirstShapeInTiledsOrderWins",
                   objectGroup(object(R"(x="0" y="160")", R"(<polyline points="0,0 1,1"/><polygon points="0,0 2,0"/>)")),
                   "", {{"id", "1"}, {"x", "0"}, {"y", "0"}, {"points", "0,0 2,0"}}},
        Conversion{"PropertiesOverrideAttributes",
                   objectGroup(object(R"(type="Chest" x="1" y="2" width="3" height="4" rotation="-90" visible="1")",
                                      R"(<properties><property name="x" value="mine"/></properties>)")),
                   "",
                   {{"id", "1"}, {"type", "Chest"}, {"x", "mine"}, {"y", "154"}, {"width", "3"}, {"height", "4"},
                    {"rotation", "-90"}, {"visible", "1"}}}),
    [](const testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

TEST(TMXObjectGroup, TemplatesGiveDefaultsThatInstancesOverride) {
  rptest::TempDir dir;
  dir.write("tiles.tsx",
            R"(<tileset name="t" tilewidth="16" tileheight="16" tilecount="4" columns="4">
                 <image source="t.png" width="64" height="16"/></tileset>)");
  // The template numbers its tiles from its own tileset, so GID 3 with first GID 1 means tile 2 of
  // tiles.tsx. The "../" is needed because the path is relative to the template's folder.
  dir.write("objects/enemy.tx", R"(<template>
      <tileset firstgid="1" source="../tiles.tsx"/>
      <object name="bat" type="Enemy" gid="3" width="16" height="16" rotation="45">
        <properties><property name="health" value="3"/><property name="mood" value="sleep"/></properties>
      </object></template>)");
  dir.write("objects/zone.tx", R"(<template><object type="Zone" width="10" height="20"><ellipse/></object></template>)");
  // The map lists the same tiles.tsx from GID 5 on, which forces the template's GID to be
  // renumbered. The second instance overrides name, GID, rotation and one property; its GID is
  // already in the map's numbering, 2147483648 + 7.
  auto path = dir.write("map.tmx", rptest::tmx::mapXml(R"(
     <tileset firstgid="5" source="tiles.tsx"/>
     <objectgroup name="o">
       <object id="1" template="objects/enemy.tx" x="0" y="32"/>
       <object id="2" template="objects/enemy.tx" name="boss" gid="2147483655" x="16" y="32" rotation="0">
         <properties><property name="mood" value="attack"/></properties>
       </object>
       <object id="3" template="objects/zone.tx" x="1" y="2"/>
     </objectgroup>)"));
  std::string error;
  auto map = TMXMapInfo::createFromFile(path.string(), &error);
  ASSERT_TRUE(map) << error;
  const auto& objects = map->getObjectGroups()[0]->getObjects();
  ASSERT_EQ(objects.size(), 3u);
  // Tile 2 of the tileset is GID 5 + 2 = 7 in this map. What the template supplies takes the same
  // place in the order as if the instance had written it.
  EXPECT_EQ(entries(*objects[0]), (Entries{{"id", "1"}, {"name", "bat"}, {"type", "Enemy"}, {"x", "0"}, {"y", "0"},
                                           {"width", "16"}, {"height", "16"}, {"rotation", "45"}, {"gid", "7"},
                                           {"health", "3"}, {"mood", "sleep"}}));
  // The explicit rotation of 0 must beat the template's 45 and not be taken for a missing value.
  // Properties merge one by one: "mood" is replaced and "health" is inherited.
  EXPECT_EQ(entries(*objects[1]), (Entries{{"id", "2"}, {"name", "boss"}, {"type", "Enemy"}, {"x", "16"}, {"y", "0"},
                                           {"width", "16"}, {"height", "16"}, {"rotation", "0"},
                                           {"gid", "2147483655"}, {"health", "3"}, {"mood", "attack"}}));
  // The ellipse is known only from the template, and it shows up in the info's shape but not as a
  // dictionary entry.
  EXPECT_EQ(map->getObjectGroups()[0]->getObjectInfos()[2].shape, TMXObjectInfo::Shape::kEllipse);
  EXPECT_EQ(entries(*objects[2]), (Entries{{"id", "3"}, {"type", "Zone"}, {"x", "1"}, {"y", "10"}, {"width", "10"},
                                           {"height", "20"}}));
}
