// Reading a map with the TMX reader (TMXMapInfo::createFromFile) against its floor: a bare pugixml
// parse of the same file (and of its external tilesets) plus a bare decode of its layer data into
// GIDs, with nothing checked (the tile elements' "gid" through pugixml, the CSV numbers through
// std::from_chars; base64 through a plain table, then zlib's inflate or ZSTD_decompress in one call
// into a buffer of the layer's size, left unzeroed as the reader leaves it), checked before timing
// to give exactly the reader's tiles. Both sides are timed alternately in the same loop so that
// machine noise hits them alike; the counter "ratio" is reader time over floor time, what the reader
// adds on top of reading the data at all. "ratio_values" adds to the floor the objects' value tree
// made bare (their dictionaries and Strings, nothing parsed): the part of the reader's cost that the
// value tree sets whoever fills it, which on a map whose layers decode as fast as zstd's is most of
// what the reader adds.
//
// Maps: a large synthetic level (1000 x 50 tiles, three tile layers, 40 objects) once per layer
// encoding; the cave level pilot1 (CSV); and pilot1 made ten times as long, on which the reader must
// take ten times as long and no more.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include "engine/base/Dictionary.h"
#include "engine/base/StringPool.h"
#include "engine/tilemap/TMXLayerInfo.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "support/StretchedMap.h"
#include "support/TmxEncoding.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 50;
constexpr int kLayers = 3;

// A vector that does not zero its elements first, as the reader's.
using Tiles = rp::TMXLayerInfo::Tiles;

std::vector<std::uint32_t> layerTiles(int layer) {
  std::vector<std::uint32_t> tiles(static_cast<std::size_t>(kWidth) * kHeight);
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      std::uint32_t gid = row < kHeight - 8 - layer ? 0 : 1 + static_cast<std::uint32_t>((column * 7 + row + layer) % 64);
      if (gid != 0 && column % 5 == 0) gid |= 0x80000000u;
      tiles[static_cast<std::size_t>(row) * kWidth + static_cast<std::size_t>(column)] = gid;
    }
  }
  return tiles;
}

std::string layerData(const std::string& encoding, const std::vector<std::uint32_t>& tiles) {
  if (encoding == "xml") {
    std::string text = "<data>\n";
    for (std::uint32_t tile : tiles) text += tile ? "  <tile gid=\"" + std::to_string(tile) + "\"/>\n" : "  <tile/>\n";
    return text + " </data>";
  }
  if (encoding == "csv") {
    std::string text = "<data encoding=\"csv\">\n";
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      text += std::to_string(tiles[i]);
      if (i + 1 < tiles.size()) text += (i + 1) % kWidth == 0 ? ",\n" : ",";
    }
    return text + "\n</data>";
  }
  using namespace rptest::tmx;
  const std::vector<std::uint8_t> bytes = littleEndian(tiles);
  if (encoding == "base64") return "<data encoding=\"base64\">\n" + base64(bytes) + "\n</data>";
  if (encoding == "zstd") {
    return "<data encoding=\"base64\" compression=\"zstd\">\n" + base64(zstdCompress(bytes)) + "\n</data>";
  }
  return "<data encoding=\"base64\" compression=\"" + encoding + "\">\n" +
         base64(zlibCompress(bytes, encoding == "gzip")) + "\n</data>";
}

std::string mapText(const std::string& encoding) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
                     "renderorder=\"right-down\" width=\"" +
                     std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
                     "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
                     " <properties><property name=\"sport\" value=\"Run\"/></properties>\n"
                     " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"64\" "
                     "columns=\"8\">\n  <image source=\"tiles.png\" width=\"256\" height=\"256\"/>\n";
  for (int id = 0; id < 64; id += 4) {
    text += "  <tile id=\"" + std::to_string(id) + "\"><properties><property name=\"death\" type=\"bool\" "
            "value=\"true\"/></properties></tile>\n";
  }
  text += " </tileset>\n";
  for (int layer = 0; layer < kLayers; ++layer) {
    text += " <layer id=\"" + std::to_string(layer + 1) + "\" name=\"layer" + std::to_string(layer) + "\" width=\"" +
            std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\">\n  " +
            layerData(encoding, layerTiles(layer)) + "\n </layer>\n";
  }
  text += " <objectgroup id=\"9\" name=\"objects\">\n";
  for (int i = 0; i < 40; ++i) {
    text += "  <object id=\"" + std::to_string(i + 1) + "\" type=\"Enemy\" x=\"" + std::to_string(i * 800) +
            "\" y=\"1400\" width=\"32\" height=\"32\"><properties><property name=\"speed\" value=\"2\"/>"
            "</properties></object>\n";
  }
  return text + " </objectgroup>\n</map>\n";
}

// The maps are written once per process into a directory of its own, removed at exit.
const std::string& mapPath(const std::string& encoding) {
  struct Files {
    std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("ridgeplay-bench-tmx-" + std::to_string(getpid()));
    std::map<std::string, std::string> paths;
    ~Files() {
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
    }
  };
  static Files files;
  auto found = files.paths.find(encoding);
  if (found != files.paths.end()) return found->second;
  std::filesystem::create_directories(files.directory);
  const std::string pilot = std::string(RIDGEPLAY_SOURCE_DIR) + "/art/levels/pilot1.tmx";
  std::string& path = files.paths[encoding];
  if (encoding == "pilot1") return path = pilot;
  path = (files.directory / ("level-" + encoding + ".tmx")).string();
  if (encoding == "pilot1x10") {
    rpbench::writeStretchedMap(pilot, 10, path);
  } else {
    std::ofstream(path, std::ios::binary) << mapText(encoding);
  }
  return path;
}

constexpr std::array<std::uint8_t, 256> makeBase64Table() {
  std::array<std::uint8_t, 256> table{};
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
  return table;
}

// Symbols only, nothing checked: whole groups of four as they come and a blank one character at a
// time; from the first group that a blank or the padding breaks, symbol by symbol to the end, so that
// the two or three symbols of a padded last group give their bytes too (without them a zstd frame is
// cut short and its decode stops early).
std::vector<std::uint8_t> bareBase64(std::string_view text) {
  static constexpr std::array<std::uint8_t, 256> kTable = makeBase64Table();
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::uint8_t* out = bytes.data();
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  auto symbol = [](unsigned char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '='; };
  std::size_t i = 0;
  while (i + 4 <= text.size()) {
    if (!symbol(in[i]) || !symbol(in[i + 1]) || !symbol(in[i + 2]) || !symbol(in[i + 3])) {
      if (symbol(in[i])) break;
      ++i;
      continue;
    }
    const std::uint32_t group = std::uint32_t{kTable[in[i]]} << 18 | std::uint32_t{kTable[in[i + 1]]} << 12 |
                                std::uint32_t{kTable[in[i + 2]]} << 6 | kTable[in[i + 3]];
    *out++ = static_cast<std::uint8_t>(group >> 16);
    *out++ = static_cast<std::uint8_t>(group >> 8);
    *out++ = static_cast<std::uint8_t>(group);
    i += 4;
  }
  std::uint32_t buffer = 0;
  int held = 0;
  for (; i < text.size(); ++i) {
    if (!symbol(in[i])) continue;
    buffer = buffer << 6 | kTable[in[i]];
    if (++held == 4) {
      *out++ = static_cast<std::uint8_t>(buffer >> 16);
      *out++ = static_cast<std::uint8_t>(buffer >> 8);
      *out++ = static_cast<std::uint8_t>(buffer);
      held = 0;
    }
  }
  if (held == 2) {
    *out++ = static_cast<std::uint8_t>(buffer >> 4);
  } else if (held == 3) {
    *out++ = static_cast<std::uint8_t>(buffer >> 10);
    *out++ = static_cast<std::uint8_t>(buffer >> 2);
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

// The floor's decode of one layer's <data> into its GIDs.
Tiles bareDecode(const pugi::xml_node& data, std::size_t tiles) {
  Tiles gids(tiles);
  const std::string_view encoding = data.attribute("encoding").value();
  const std::string_view compression = data.attribute("compression").value();
  if (encoding.empty()) {
    std::size_t i = 0;
    for (pugi::xml_node tile : data.children("tile")) gids[i++] = tile.attribute("gid").as_uint();
  } else if (encoding == "csv") {
    const char* text = data.text().get();
    const char* end = text + std::strlen(text);
    for (std::size_t i = 0; i < tiles && text < end; ++i) {
      while (*text == '\n' || *text == '\r' || *text == ' ') ++text;
      text = std::from_chars(text, end, gids[i]).ptr + 1;
    }
  } else {
    const std::vector<std::uint8_t> bytes = bareBase64(data.text().get());
    if (compression.empty()) {
      std::memcpy(gids.data(), bytes.data(), std::min(bytes.size(), tiles * 4));
    } else if (compression == "zstd") {
      ZSTD_decompress(gids.data(), tiles * 4, bytes.data(), bytes.size());
    } else {
      z_stream stream{};
      inflateInit2(&stream, 15 + 32);
      stream.next_in = const_cast<Bytef*>(bytes.data());
      stream.avail_in = static_cast<uInt>(bytes.size());
      stream.next_out = reinterpret_cast<Bytef*>(gids.data());
      stream.avail_out = static_cast<uInt>(tiles * 4);
      inflate(&stream, Z_FINISH);
      inflateEnd(&stream);
    }
  }
  return gids;
}

// The GIDs of every layer of the map `root`, as the floor decodes them. All of them are held to the
// end, as the reader's map holds them: a floor that dropped each layer before decoding the next
// would write every layer into the same buffer, still in the cache from the one before.
std::vector<Tiles> decodeLayers(const pugi::xml_node& root) {
  const std::size_t tiles =
      static_cast<std::size_t>(root.attribute("width").as_uint()) * root.attribute("height").as_uint();
  std::vector<Tiles> layers;
  for (pugi::xml_node layer : root.children("layer")) layers.push_back(bareDecode(layer.child("data"), tiles));
  return layers;
}

// The value tree the game reads for the map's objects, made bare: per object a dictionary with a
// String for each attribute and property, and one of its properties alone as TMXObjectInfo keeps
// them; the Strings are shared through one pool, as the reader shares them. Nothing is parsed or
// converted, so this is what the value tree costs on its own, whoever fills it.
struct BareObjects {
  rp::StringPool strings;
  std::vector<rp::RefPtr<rp::Dictionary>> dictionaries;
};

void makeBareObjects(const pugi::xml_node& parent, BareObjects& into) {
  for (pugi::xml_node node : parent.children()) {
    const std::string_view kind = node.name();
    if (kind == "group") makeBareObjects(node, into);
    if (kind != "objectgroup") continue;
    for (pugi::xml_node object : node.children("object")) {
      auto entries = rp::makeRef<rp::Dictionary>();
      auto properties = rp::makeRef<rp::Dictionary>();
      for (pugi::xml_attribute attribute : object.attributes()) {
        entries->setObject(into.strings.get(attribute.value()), attribute.name());
      }
      for (pugi::xml_node property : object.child("properties").children("property")) {
        rp::String* value = into.strings.get(property.attribute("value").value());
        const std::string name = property.attribute("name").value();
        properties->setObject(value, name);
        entries->setObject(value, name);
      }
      into.dictionaries.push_back(std::move(entries));
      into.dictionaries.push_back(std::move(properties));
    }
  }
}

// Whether the floor decodes exactly the tiles the reader does: one that decodes less (a stream cut
// short stops early) is no floor.
bool floorMatchesReader(const std::string& path) {
  const auto map = rp::TMXMapInfo::createFromFile(path);
  pugi::xml_document document;
  if (!map || !document.load_file(path.c_str())) return false;
  const auto& layers = map->getLayers();
  const std::vector<Tiles> decoded = decodeLayers(document.child("map"));
  if (decoded.size() != layers.size()) return false;
  for (std::size_t layer = 0; layer < layers.size(); ++layer) {
    if (layers[layer]->getTiles() != decoded[layer]) return false;
  }
  return true;
}

void readAgainstFloor(benchmark::State& state, const std::string& encoding) {
  const std::string& path = mapPath(encoding);
  if (!floorMatchesReader(path)) {
    state.SkipWithError("the floor does not decode the tiles the reader reads");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration read{};
  Clock::duration parse{};
  Clock::duration decode{};
  Clock::duration values{};
  for (auto _ : state) {
    auto start = Clock::now();
    auto map = rp::TMXMapInfo::createFromFile(path);
    auto loaded = Clock::now();
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_file(path.c_str());
    auto parsed = Clock::now();
    if (!map || !result) {
      state.SkipWithError("the benchmark map did not load");
      break;
    }
    const pugi::xml_node root = document.child("map");
    // The reader reads a map's external tilesets too.
    for (pugi::xml_node tileset : root.children("tileset")) {
      if (const char* source = tileset.attribute("source").as_string(nullptr)) {
        pugi::xml_document external;
        external.load_file((std::filesystem::path(path).parent_path() / source).c_str());
        benchmark::DoNotOptimize(external.first_child());
      }
    }
    const std::vector<Tiles> layers = decodeLayers(root);
    auto decoded = Clock::now();
    BareObjects objects;
    makeBareObjects(root, objects);
    auto made = Clock::now();
    benchmark::DoNotOptimize(layers.data());
    benchmark::DoNotOptimize(objects.dictionaries.data());
    benchmark::DoNotOptimize(map.get());
    read += loaded - start;
    parse += parsed - loaded;
    decode += decoded - parsed;
    values += made - decoded;
  }
  using Micro = std::chrono::duration<double, std::micro>;
  const double floor = Micro(parse + decode).count();
  state.counters["read_us"] = benchmark::Counter(Micro(read).count(), benchmark::Counter::kAvgIterations);
  state.counters["parse_us"] = benchmark::Counter(Micro(parse).count(), benchmark::Counter::kAvgIterations);
  state.counters["decode_us"] = benchmark::Counter(Micro(decode).count(), benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = floor > 0 ? Micro(read).count() / floor : 0;
  // Beside it, the reader against that floor plus the objects' bare value tree: how far the reader
  // is from what the format and the value tree need between them.
  state.counters["values_us"] = benchmark::Counter(Micro(values).count(), benchmark::Counter::kAvgIterations);
  const double withValues = floor + Micro(values).count();
  state.counters["ratio_values"] = withValues > 0 ? Micro(read).count() / withValues : 0;
  state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1000.0;
}

}  // namespace

BENCHMARK_CAPTURE(readAgainstFloor, xml, std::string("xml"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readAgainstFloor, csv, std::string("csv"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readAgainstFloor, base64, std::string("base64"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readAgainstFloor, zlib, std::string("zlib"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readAgainstFloor, gzip, std::string("gzip"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readAgainstFloor, zstd, std::string("zstd"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readAgainstFloor, pilot1, std::string("pilot1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readAgainstFloor, pilot1x10, std::string("pilot1x10"))->Unit(benchmark::kMillisecond);
