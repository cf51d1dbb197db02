/*
 * Gives the map reader faulty input and checks that it fails with a message naming the place and
 * the fault. The helpers build base64, compressed and CSV layer data on top of the shared map
 * builders, and a table pairs each broken map with the file, line and text expected. One
 * parameterized test writes a case to a temporary directory and reads it from there. The tests
 * after it use strings in memory or special paths and cover the tile limits, a tileset on its own,
 * GID checks at block edges and paths that aren't regular files.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TmxTestMaps.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTilesetInfo.h"
#include "support/TestSupport.h"

using rp::TMXMapInfo;
using namespace rptest::tmx;

namespace {

// A tile takes four bytes, least significant first, so zeros(3) is 12 bytes where a 2 × 2 layer
// needs 16. The result is good base64 but not compressed, which also makes it the corrupt input of
// the zlib case.
std::string zeros(std::size_t tiles) { return base64(littleEndian(std::vector<std::uint32_t>(tiles, 0))); }

// The flag picks the wrapper around the same tiles. A zlib stream labelled as gzip or zstd is how
// the corrupt cases for those two are made.
std::string zlibData(std::size_t tiles, bool gzip) {
  return base64(zlibCompress(littleEndian(std::vector<std::uint32_t>(tiles, 1)), gzip));
}

std::string zstdData(std::size_t tiles) { return base64(zstdCompress(littleEndian(std::vector<std::uint32_t>(tiles, 1)))); }

// Cuts the base64 text and not the bytes under it. A length divisible by 4 keeps the text valid,
// so 12 characters give 9 whole bytes and the fault shows up in the stream instead of in the
// base64.
std::string truncated(std::string text, std::size_t keep) { return text.substr(0, keep); }

// Changes the first match, and there has to be one: on npos std::string::replace() throws
// std::out_of_range, so a case can't run on an unchanged map.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

std::string base64Layer(const std::string& compression, const std::string& data) {
  return layerXml(" encoding=\"base64\"" + (compression.empty() ? "" : " compression=\"" + compression + "\""), data);
}

std::string csvLayer(const std::string& data) { return layerXml(" encoding=\"csv\"", data); }

std::string nested(int depth) {
  std::string open;
  std::string close;
  for (int i = 0; i < depth; ++i) {
    open += "<group>";
    close += "</group>";
  }
  return open + close;
}

struct Broken {
  const char* name;
  std::string map;
  // The file the message must start with, relative to the test directory.
  const char* file;
  int line;
  std::string message;
  // Further files the map refers to.
  std::vector<std::pair<std::string, std::string>> files = {};
};

class BrokenMaps : public testing::TestWithParam<Broken> {};

}  // namespace

TEST_P(BrokenMaps, FailWithAMessageNamingTheFileAndTheFault) {
  const Broken& c = GetParam();
  rptest::TempDir dir;
  for (const auto& [name, contents] : c.files) dir.write(name, contents);
  auto path = dir.write("broken.tmx", c.map);
  std::string error;
  EXPECT_FALSE(TMXMapInfo::createFromFile(path.string(), &error));
  std::string prefix = (dir.path() / c.file).string() + ":" + std::to_string(c.line) + ": ";
  // rfind(prefix, 0) tries position 0 alone, so it is a starts-with test. The file can be another
  // than the map: a fault inside bad.tsx is reported under that name and with its own line.
  EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// The layers are 2 × 2 unless a case gives a size, so 4 tiles or 16 bytes are right. A stream of 1
// << 20 tiles gets the same message as one of 5. In the CSV cases 4294967296 is 2^32, one more
// than 32 bits hold, and a final comma opens a fifth value. GID 9 in second place is column 1, row
// 0. 70000 × 70000 is 4,900,000,000, beyond 32 bits, and must still be seen as too large.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenMaps,
    testing::Values(
        Broken{"UnreadableXml", "<map width=\"2\">\n<layer>\n</map>", "broken.tmx", 3, "malformed XML"},
        Broken{"NotAMap", "<tileset/>", "broken.tmx", 1, "expected a <map> root element, found <tileset>"},
        Broken{"EmptyFile", "", "broken.tmx", 1, "malformed XML"},
        Broken{"BadBase64", mapXml(base64Layer("", "AAAA!AAAAAAAAAAAAAAAAA")), "broken.tmx", 8,
               "layer 'ground': bad base64 data: unexpected character '!' at offset 4"},
        Broken{"Base64AfterPadding", mapXml(base64Layer("", std::string(20, 'A') + "==AA")), "broken.tmx", 8,
               "layer 'ground': bad base64 data: text after the '=' padding at offset 22"},
        Broken{"UnknownCompression", mapXml(base64Layer("lz4", zeros(4))), "broken.tmx", 8,
               "layer 'ground': unknown compression 'lz4'"},
        Broken{"UnknownEncoding", mapXml(layerXml(" encoding=\"hex\"", "00")), "broken.tmx", 8,
               "layer 'ground': unknown encoding 'hex'"},
        Broken{"CompressedCsv", mapXml(layerXml(" encoding=\"csv\" compression=\"zlib\"", "1,1,1,1")), "broken.tmx", 8,
               "compression 'zlib' needs base64 encoding"},
        Broken{"CorruptZlib", mapXml(base64Layer("zlib", zeros(4))), "broken.tmx", 8,
               "layer 'ground': zlib data is corrupt"},
        Broken{"CorruptGzip", mapXml(base64Layer("gzip", zlibData(4, false))), "broken.tmx", 8,
               "layer 'ground': gzip data is corrupt"},
        Broken{"CorruptZstd", mapXml(base64Layer("zstd", zlibData(4, false))), "broken.tmx", 8,
               "layer 'ground': zstd data is corrupt"},
        Broken{"ZlibLongerThanTheLayer", mapXml(base64Layer("zlib", zlibData(5, false))), "broken.tmx", 8,
               "layer 'ground': data is longer than the layer's 4 tiles"},
        Broken{"ZlibBombStopsAtTheLayer", mapXml(base64Layer("zlib", zlibData(1 << 20, false))), "broken.tmx", 8,
               "layer 'ground': data is longer than the layer's 4 tiles"},
        Broken{"ZlibShorterThanTheLayer", mapXml(base64Layer("zlib", zlibData(3, false))), "broken.tmx", 8,
               "layer 'ground': data has 12 bytes, expected 16 (4 tiles)"},
        Broken{"TruncatedZlib", mapXml(base64Layer("zlib", truncated(zlibData(4, false), 12))), "broken.tmx", 8,
               "layer 'ground': zlib data ends before its stream does"},
        Broken{"GzipLongerThanTheLayer", mapXml(base64Layer("gzip", zlibData(6, true))), "broken.tmx", 8,
               "layer 'ground': data is longer than the layer's 4 tiles"},
        Broken{"ZstdLongerThanTheLayer", mapXml(base64Layer("zstd", zstdData(5))), "broken.tmx", 8,
               "layer 'ground': data is longer than the layer's 4 tiles"},
        Broken{"ZstdBombStopsAtTheLayer", mapXml(base64Layer("zstd", zstdData(1 << 20))), "broken.tmx", 8,
               "layer 'ground': data is longer than the layer's 4 tiles"},
        Broken{"ZstdShorterThanTheLayer", mapXml(base64Layer("zstd", zstdData(3))), "broken.tmx", 8,
               "layer 'ground': data has 12 bytes, expected 16 (4 tiles)"},
        Broken{"TruncatedZstd", mapXml(base64Layer("zstd", truncated(zstdData(4), 16))), "broken.tmx", 8,
               "layer 'ground': zstd data ends before its frame does"},
        Broken{"RawBase64Short", mapXml(base64Layer("", zeros(3))), "broken.tmx", 8,
               "layer 'ground': data has 12 bytes, expected 16 (4 tiles)"},
        Broken{"CsvShort", mapXml(csvLayer("1,2,\n3")), "broken.tmx", 8, "layer 'ground': data has 3 tiles, expected 4"},
        Broken{"CsvLong", mapXml(csvLayer("1,2,\n3,4,\n1")), "broken.tmx", 8,
               "layer 'ground': data has 5 tiles, expected 4"},
        Broken{"CsvNotANumber", mapXml(csvLayer("1,x,3,4")), "broken.tmx", 8,
               "layer 'ground': csv value 2 'x' is not a tile number"},
        Broken{"CsvNegative", mapXml(csvLayer("1,-2,3,4")), "broken.tmx", 8, "csv value 2 '-2' is not a tile number"},
        Broken{"CsvTooLarge", mapXml(csvLayer("1,4294967296,3,4")), "broken.tmx", 8,
               "csv value 2 '4294967296' is not a tile number"},
        Broken{"CsvTrailingComma", mapXml(csvLayer("1,2,3,4,")), "broken.tmx", 8, "csv value 5 '' is not a tile number"},
        Broken{"CsvMissingComma", mapXml(csvLayer("1,2 3,4")), "broken.tmx", 8,
               "csv value 3 is not separated by a comma"},
        Broken{"XmlTilesShort", mapXml(layerXml("", "<tile gid=\"1\"/><tile/><tile/>")), "broken.tmx", 8,
               "layer 'ground': data has 3 tiles, expected 4"},
        Broken{"XmlTileNotANumber", mapXml(layerXml("", "<tile gid=\"1\"/><tile/><tile gid=\"two\"/><tile/>")),
               "broken.tmx", 8, "<tile> gid 'two' is not an unsigned 32-bit number"},
        Broken{"GidWithoutTileset", mapXml(csvLayer("1,9,3,4")), "broken.tmx", 8,
               "layer 'ground': tile GID 9 at column 1, row 0 belongs to no tileset"},
        Broken{"LayerWithoutData", mapXml(" <layer name=\"ground\" width=\"2\" height=\"2\"/>"), "broken.tmx", 7,
               "layer 'ground': no <data>"},
        Broken{"Chunks", mapXml(layerXml(" encoding=\"csv\"", "<chunk x=\"0\" y=\"0\" width=\"2\" height=\"2\">1,1,1,1</chunk>")),
               "broken.tmx", 8, "infinite maps, which are not supported"},
        Broken{"ZeroWidth", mapXml("", 0, 2), "broken.tmx", 2, "<map> width must be positive, not 0"},
        Broken{"NegativeHeight", mapXml("", 2, -3), "broken.tmx", 2, "<map> height must be positive, not -3"},
        Broken{"WidthNotANumber", "<map orientation=\"orthogonal\" width=\"ten\" height=\"2\"/>", "broken.tmx", 1,
               "<map> width 'ten' is not an integer"},
        Broken{"MissingTileHeight", "<map width=\"2\" height=\"2\" tilewidth=\"16\"/>", "broken.tmx", 1,
               "<map> tileheight is missing"},
        Broken{"ZeroLayerHeight", mapXml(layerXml(" encoding=\"csv\"", "", 2, 0)), "broken.tmx", 7,
               "<layer> height must be positive, not 0"},
        Broken{"ZeroTilesetTileWidth",
               mapXml("<tileset firstgid=\"9\" name=\"z\" tilewidth=\"0\" tileheight=\"16\"/>"), "broken.tmx", 7,
               "<tileset> tilewidth must be positive, not 0"},
        Broken{"HugeMap", mapXml("", 5000, 5000), "broken.tmx", 2, "5000 x 5000 tiles is more than the 16777216"},
        Broken{"HugeLayer", mapXml(layerXml(" encoding=\"csv\"", "", 70000, 70000)), "broken.tmx", 7,
               "layer 'ground': 70000 x 70000 tiles is more than the 16777216 a layer may hold"},
        Broken{"Isometric", replaced(mapXml(""), "orthogonal", "isometric"), "broken.tmx", 2,
               "orientation 'isometric' is not supported, only orthogonal maps are"},
        Broken{"Infinite", replaced(mapXml(""), "infinite=\"0\"", "infinite=\"1\""), "broken.tmx", 2,
               "infinite maps are not supported"},
        Broken{"MissingTilesetFile", mapXml("<tileset firstgid=\"9\" source=\"gone/missing.tsx\"/>"), "broken.tmx", 7,
               "tileset 'gone/missing.tsx' cannot be read: "},
        Broken{"BrokenTilesetFile", mapXml("<tileset firstgid=\"9\" source=\"bad.tsx\"/>"), "bad.tsx", 2,
               "malformed XML", {{"bad.tsx", "<tileset name=\"bad\"\n tilewidth=\"16\" <image/>"}}},
        Broken{"TilesetFileThatIsNoTileset", mapXml("<tileset firstgid=\"9\" source=\"map.tsx\"/>"), "map.tsx", 1,
               "expected a <tileset> root element, found <map>", {{"map.tsx", "<map/>"}}},
        Broken{"TilesetsWithTheSameFirstGid",
               mapXml("<tileset firstgid=\"1\" name=\"again\" tilewidth=\"16\" tileheight=\"16\"/>"), "broken.tmx", 7,
               "tileset 'again' has the same firstgid 1 as tileset 'tiles'"},
        Broken{"MissingTemplate", mapXml("<objectgroup><object id=\"1\" template=\"none.tx\"/></objectgroup>"),
               "broken.tmx", 7, "template 'none.tx' cannot be read"},
        Broken{"TemplateWithForeignTileset",
               mapXml("<objectgroup><object id=\"1\" template=\"t.tx\"/></objectgroup>"), "broken.tmx", 7,
               "which the map does not have",
               {{"t.tx", "<template><tileset firstgid=\"1\" source=\"x.tsx\"/><object gid=\"1\"/></template>"}}},
        Broken{"BadPolygon",
               mapXml("<objectgroup>\n<object id=\"3\" x=\"1\" y=\"1\">\n<polygon points=\"0,0 1;2\"/></object></objectgroup>"),
               "broken.tmx", 9, "<polygon> points '0,0 1;2' are not x,y pairs"},
        Broken{"ObjectCoordinateNotANumber", mapXml("<objectgroup><object id=\"3\" x=\"left\"/></objectgroup>"),
               "broken.tmx", 7, "<object> x 'left' is not a number"},
        Broken{"ObjectCoordinateDigitsThenText", mapXml("<objectgroup><object id=\"3\" x=\"0\" y=\"12px\"/></objectgroup>"),
               "broken.tmx", 7, "<object> y '12px' is not a number"},
        Broken{"ObjectCoordinateSignAlone", mapXml("<objectgroup><object id=\"3\" width=\"-\"/></objectgroup>"),
               "broken.tmx", 7, "<object> width '-' is not a number"},
        Broken{"TileObjectWithoutTileset",
               mapXml("<objectgroup><object id=\"3\" gid=\"77\" x=\"0\" y=\"0\"/></objectgroup>"), "broken.tmx", 7,
               "object 3: tile GID 77 belongs to no tileset"},
        Broken{"GroupsNestedTooDeeply", mapXml(nested(70)), "broken.tmx", 7, "group layers nested deeper than 64"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

// The largest layer is 4096 × 4096 = 16777216 tiles, and two of them make the 33554432 a map may
// hold. The third has one tile and well-formed data, so its failure comes from the sum alone.
TEST(TMXMapInfoLimits, CountEveryLayerOfTheMapBeforeAllocatingIt) {
  // Two layers of the largest size fill the whole map's allowance, so a third, however small, fails.
  std::string big = base64(zstdCompress(std::vector<std::uint8_t>(TMXMapInfo::kMaxLayerTiles * 4, 0)));
  auto layer = [&](const char* name, int side, const std::string& data) {
    return std::string("<layer name=\"") + name + "\" width=\"" + std::to_string(side) + "\" height=\"" +
           std::to_string(side) + "\"><data encoding=\"base64\" compression=\"zstd\">" + data + "</data></layer>\n";
  };
  std::string twoLayers = layer("a", 4096, big) + layer("b", 4096, big);
  std::string smallData = base64(zstdCompress(std::vector<std::uint8_t>(4, 0)));

  std::string error;
  // The map is declared 1 × 1 while its layers are far larger, so the layers' own sizes are what
  // counts. Their data is zeros, which compress to little and stand for empty cells that need no
  // tileset.
  auto full = TMXMapInfo::createFromString(mapXml(twoLayers, 1, 1), "full.tmx", &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->getLayers()[1]->getTiles().size(), TMXMapInfo::kMaxLayerTiles);
  // Lets go of the first map's tiles before the next parse, so the two maps don't take up memory
  // together.
  full = nullptr;

  EXPECT_FALSE(TMXMapInfo::createFromString(mapXml(twoLayers + layer("c", 1, smallData), 1, 1), "over.tmx", &error));
  EXPECT_NE(error.find("layer 'c': the map's layers would hold more than the 33554432 tiles a map may hold"),
            std::string::npos)
      << error;
}

// The text comes from the string; the path serves the messages and as the base for the image
// source, so ../art/t.png seen from levels/sets becomes levels/art/t.png. With first GID 21 the 8
// tiles cover 21 to 28, but the tile id 6 is local and isn't shifted.
TEST(TMXTilesetInfo, ReadsATsxHeldInMemoryAndReportsItsFaults) {
  std::string error;
  auto tileset = rp::TMXTilesetInfo::createFromString(
      "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\" spacing=\"1\" margin=\"2\">"
      "<image source=\"../art/t.png\" width=\"40\" height=\"22\"/><tile id=\"6\" type=\"Rock\"/></tileset>",
      "levels/sets/t.tsx", 21, &error);
  ASSERT_TRUE(tileset) << error;
  EXPECT_EQ(tileset->getFirstGid(), 21u);
  EXPECT_EQ(tileset->getImageSource(), "levels/art/t.png");
  // The spacing is added once because the last column has none after it: 37 / 9 gives 4, and the
  // rest is dropped.
  EXPECT_EQ(tileset->getColumns(), 4) << "(40 - 2 * 2 + 1) / (8 + 1)";
  EXPECT_EQ(tileset->getTileCount(), 8) << "4 columns, (22 - 4 + 1) / 9 = 2 rows";
  EXPECT_EQ(tileset->getGIDCount(), 8u);
  EXPECT_EQ(tileset->getTiles().at(6).type, "Rock");

  EXPECT_FALSE(rp::TMXTilesetInfo::createFromString("<tileset name=\"t\" tilewidth=\"8\"\n tileheight=\"-8\"/>",
                                                    "sets/t.tsx", 1, &error));
  EXPECT_EQ(error, "sets/t.tsx:1: <tileset> tileheight must be positive, not -8");
  EXPECT_FALSE(rp::TMXTilesetInfo::createFromString(
      "<tileset tilewidth=\"8\" tileheight=\"8\">\n<tile id=\"-1\"/></tileset>", "sets/t.tsx", 1, &error));
  EXPECT_EQ(error, "sets/t.tsx:2: <tile> id '-1' is not an unsigned 32-bit number");
}

// The tileset check runs eight tiles a step with the rest one by one: a GID one past the last tile
// fails wherever it lies, and the last GID, flipped every way, passes.
TEST(TMXMapInfoLimits, CheckEveryTileOfALayerAgainstItsTilesets) {
  // 25 tiles make three steps of eight with one left over.
  constexpr int kSide = 5;
  // The top four bits are flip flags and not part of the number, so this is GID 4, the last one
  // the map's tileset has.
  constexpr std::uint32_t kLastFlipped = 4 | 0xF0000000u;
  // Puts a comma in front of each value but the first; one at the end would count as an extra
  // value and fail for another reason.
  auto csv = [](const std::vector<std::uint32_t>& tiles) {
    std::string text;
    for (std::uint32_t tile : tiles) text += (text.empty() ? "" : ",") + std::to_string(tile);
    return layerXml(" encoding=\"csv\"", text, kSide, kSide);
  };
  std::vector<std::uint32_t> tiles(kSide * kSide, kLastFlipped);
  std::string error;
  EXPECT_TRUE(TMXMapInfo::createFromString(mapXml(csv(tiles), kSide, kSide), "last.tmx", &error)) << error;
  // 0 and 7 are the ends of the first step, 8 and 15 those of the second, 23 is the end of the
  // third and 24 the single tile after it. In rows of 5, position 23 is column 3, row 4.
  for (std::size_t position : {0, 7, 8, 15, 23, 24}) {
    std::vector<std::uint32_t> broken = tiles;
    // One flag is set to see that it is stripped: the message has to name GID 5 and not the raw
    // value.
    broken[position] = 5 | 0x80000000u;
    EXPECT_FALSE(TMXMapInfo::createFromString(mapXml(csv(broken), kSide, kSide), "beyond.tmx", &error)) << position;
    const std::string where = "tile GID 5 at column " + std::to_string(position % kSide) + ", row " +
                              std::to_string(position / kSide) + " belongs to no tileset";
    EXPECT_NE(error.find(where), std::string::npos) << error;
  }
}

// The file is looked at before it is opened, so a FIFO fails at once instead of blocking the reader.
TEST(TMXMapInfoFiles, ReadOnlyRegularFiles) {
  rptest::TempDir dir;
  const std::string regular = dir.write("level.tmx", mapXml("")).string();
  const std::string fifo = dir.file("fifo.tmx").string();
  // The FIFO has no writer, so a plain open for reading would wait without end.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  };
  // The second path goes through a regular file as if it were a directory. The system reports that
  // with a different error from a missing file, yet the message is the same. These errors carry no
  // line number, since nothing was parsed.
  const Case cases[] = {{dir.file("absent.tmx").string(), "no such file"},
                        {regular + "/inner.tmx", "no such file"},
                        {dir.path().string(), "not a regular file"},
                        {fifo, "not a regular file"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(TMXMapInfo::createFromFile(c.path, &error));
    EXPECT_EQ(error, c.path + ": " + c.reason);
  }
  // Reading the regular file succeeds, so the refusals above come from the paths and not from the
  // content.
  std::string error;
  EXPECT_TRUE(TMXMapInfo::createFromFile(regular, &error)) << error;
}
