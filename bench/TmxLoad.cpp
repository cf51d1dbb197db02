// Loading a large level (1000 x 50 tiles, three tile layers, a few objects) with the TMX reader,
// against a bare pugixml parse of the same file, once per layer encoding. The counter "ratio" is
// reader time over parse time, measured alternately in the same loop so that machine noise hits
// both sides alike; it says what the reader adds on top of reading the XML at all.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>

#include "engine/tilemap/TMXMapInfo.h"
#include "support/TmxEncoding.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 50;
constexpr int kLayers = 3;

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
  std::string path = (files.directory / ("level-" + encoding + ".tmx")).string();
  std::ofstream(path, std::ios::binary) << mapText(encoding);
  return files.paths[encoding] = path;
}

void loadAgainstParse(benchmark::State& state, const std::string& encoding) {
  const std::string& path = mapPath(encoding);
  using Clock = std::chrono::steady_clock;
  Clock::duration load{};
  Clock::duration parse{};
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
    benchmark::DoNotOptimize(map.get());
    benchmark::DoNotOptimize(document.first_child());
    load += loaded - start;
    parse += parsed - loaded;
  }
  using Micro = std::chrono::duration<double, std::micro>;
  state.counters["load_us"] = benchmark::Counter(Micro(load).count(), benchmark::Counter::kAvgIterations);
  state.counters["parse_us"] = benchmark::Counter(Micro(parse).count(), benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = parse.count() > 0 ? Micro(load).count() / Micro(parse).count() : 0;
  state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1000.0;
}

}  // namespace

BENCHMARK_CAPTURE(loadAgainstParse, xml, std::string("xml"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadAgainstParse, csv, std::string("csv"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadAgainstParse, base64, std::string("base64"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadAgainstParse, zlib, std::string("zlib"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadAgainstParse, gzip, std::string("gzip"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadAgainstParse, zstd, std::string("zstd"))->Unit(benchmark::kMillisecond);
