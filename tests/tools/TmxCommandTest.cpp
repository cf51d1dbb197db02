/*
 * Holds the tmx command to Tiled's reading of a map, to equal output for each tile data encoding,
 * and to its error messages. For the first, readersView reshapes Tiled's export into the tree the
 * command should print: textProperties turns property values into text and flatten gathers the
 * nested layers into one list. The other tests compare the command's raw output directly.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "support/ToolRunner.h"

using nlohmann::json;

namespace {

rptest::RunResult runTmx(const std::string& file) { return rptest::runTool({"tmx", file}); }

// Tiled types its property values; the game reads them all as text.
std::string asText(const json& value) {
  // Strings are taken as they are, since dump() would put quotes around them; the number 5 goes
  // through dump() and becomes "5".
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  return value.dump();
}

void textProperties(json& owner) {
  if (!owner.contains("properties")) return;
  json properties = json::array();
  for (const auto& property : owner["properties"]) {
    // Rebuilding the entry from name and value alone drops its type.
    properties.push_back({{"name", property["name"]}, {"value", asText(property["value"])}});
  }
  owner["properties"] = properties;
}

// Tiled's layers turned into the reader's view: groups flattened with their offsets, opacity and
// visibility applied to what they hold, image layers dropped, editor-only keys removed.
void flatten(const json& layers, double offsetX, double offsetY, double opacity, bool visible, json& into) {
  for (json layer : layers) {
    double x = offsetX + layer.value("offsetx", 0.0);
    double y = offsetY + layer.value("offsety", 0.0);
    double alpha = opacity * layer.value("opacity", 1.0);
    bool shown = visible && layer.value("visible", true);
    std::string type = layer["type"];
    if (type == "group") {
      // A group adds no entry of its own; its children land at its place, which keeps the layer
      // order. A layer with opacity 0.5 and offsetx 5 in a group with 0.5 and 10 comes out with
      // 0.25 and 15.
      flatten(layer["layers"], x, y, alpha, shown, into);
      continue;
    }
    if (type == "imagelayer") continue;
    for (const char* key : {"x", "y", "draworder", "offsetx", "offsety"}) layer.erase(key);
    // The summed offset is written back only when an axis is non-zero: 8 inside a group at -8
    // leaves neither key.
    if (x != 0 || y != 0) {
      layer["offsetx"] = x;
      layer["offsety"] = y;
    }
    layer["opacity"] = alpha;
    layer["visible"] = shown;
    textProperties(layer);
    if (layer.contains("objects")) {
      for (json& object : layer["objects"]) {
        textProperties(object);
        if (object.contains("text")) object["text"] = {{"text", object["text"]["text"]}};
      }
    }
    into.push_back(layer);
  }
}

json readersView(json tiled) {
  for (const char* key : {"compressionlevel", "nextlayerid", "nextobjectid", "tiledversion", "version"}) tiled.erase(key);
  textProperties(tiled);
  json layers = json::array();
  flatten(tiled["layers"], 0, 0, 1, true, layers);
  tiled["layers"] = layers;
  for (json& tileset : tiled["tilesets"]) {
    textProperties(tileset);
    for (json& tile : tileset["tiles"]) textProperties(tile);
  }
  return tiled;
}

}  // namespace

// level.tiled.json is Tiled's own export of level.tmx (tiled --detach-templates --embed-tilesets
// --export-map json), so this holds the reader to Tiled's reading of the same file.
TEST(TmxCommand, PrintsWhatTiledExportsForTheSameMap) {
  rptest::RunResult run = runTmx(rptest::testData("tmx/level.tmx").string());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  json ours = json::parse(run.out);
  json theirs = readersView(json::parse(rptest::readText(rptest::testData("tmx/level.tiled.json"))));
  // The diff is a JSON Patch, empty when the trees are equal; otherwise it lists the changes that
  // lead from Tiled's view to the tool's.
  EXPECT_EQ(json::diff(theirs, ours), json::array()) << ours.dump(1);
  ASSERT_EQ(ours["layers"].size(), 6u);
  // 2147483658 is 2147483648, the top bit in which Tiled stores a horizontal flip, plus 10.
  EXPECT_EQ(ours["layers"][1]["data"][21], 2147483658u) << "flip bits stay in the printed GIDs";
}

TEST(TmxCommand, PrintsTheSameForEveryEncoding) {
  std::string csv = runTmx(rptest::testData("tmx/level.tmx").string()).out;
  for (const char* file : {"level-xml.tmx", "level-base64.tmx", "level-zlib.tmx", "level-gzip.tmx", "level-zstd.tmx"}) {
    rptest::RunResult run = runTmx(rptest::testData(std::string("tmx/") + file).string());
    EXPECT_EQ(run.status, 0) << file << ": " << run.err;
    EXPECT_EQ(run.out, csv) << file;
  }
}

TEST(TmxCommand, ReportsABrokenMapOnStandardErrorWithAFailingStatus) {
  rptest::TempDir dir;
  auto path = dir.write("short.tmx",
                        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">\n"
                        " <layer name=\"ground\" width=\"2\" height=\"1\"><data encoding=\"csv\">0</data></layer>\n"
                        "</map>\n");
  rptest::RunResult run = runTmx(path.string());
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.out, "");
  // The 2 after the path is the line of the layer element; the expected count is the layer's width
  // times height, 2 x 1.
  EXPECT_EQ(run.err, path.string() + ":2: layer 'ground': data has 1 tile, expected 2\n");

  rptest::RunResult missing = runTmx(dir.file("none.tmx").string());
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(missing.err, dir.file("none.tmx").string() + ": no such file\n");
}
