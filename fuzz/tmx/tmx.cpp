// Fuzzes the TMX and TSX readers: every input is read as a map and as an external tileset. Either
// read gives a model that keeps the reader's promises or one message naming the file, never a crash.
// The map is read as if it lay beside the test fixtures, so inputs naming "tilesets/ground.tsx" or
// "templates/enemy.tx" (as the seeds do) reach the external tileset and template readers too.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileFlags.h"

namespace {

const std::string& mapPath() {
  static const std::string path =
      (std::filesystem::path(__FILE__).parent_path() / "../../tests/data/tmx/fuzzed.tmx").lexically_normal().string();
  return path;
}

void check(bool condition) {
  if (!condition) std::abort();
}

// One line "<file>:<line>: <what>", the file being the input itself or a file it refers to.
void checkFailure(const std::string& error, const std::string& path) {
  check(!error.empty() && error.find('\n') == std::string::npos);
  if (error == path + ": out of memory") return;
  for (std::size_t colon = error.find(':'); colon != std::string::npos; colon = error.find(':', colon + 1)) {
    std::size_t digits = colon + 1;
    while (digits < error.size() && error[digits] >= '0' && error[digits] <= '9') ++digits;
    if (digits > colon + 1 && error.compare(digits, 2, ": ") == 0) return;
  }
  std::abort();
}

void checkMap(const rp::TMXMapInfo& map) {
  check(map.getWidth() > 0 && map.getHeight() > 0 && map.getTileWidth() > 0 && map.getTileHeight() > 0);
  check(map.getLayers().size() + map.getObjectGroups().size() == map.getAllLayers().size());
  for (const auto& layer : map.getLayers()) {
    check(layer->getTiles().size() == static_cast<std::size_t>(layer->getWidth()) * layer->getHeight());
    for (std::uint32_t raw : layer->getTiles()) check(rp::tmxGID(raw) == 0 || map.getTilesetForGID(raw) != nullptr);
    check(layer->getRawTileAt(-1, 0) == 0 && layer->getRawTileAt(layer->getWidth(), 0) == 0);
    check(layer->getOpacity() >= 0 && layer->getOpacity() <= 1);
  }
  for (const auto& group : map.getObjectGroups()) {
    check(group->getObjects().size() == group->getObjectInfos().size());
    for (const auto& object : group->getObjects()) {
      check(object->objectForKeyAs<rp::String>("x") && object->objectForKeyAs<rp::String>("y"));
    }
  }
  for (const auto& tileset : map.getTilesets()) {
    for (const auto& [id, tile] : tileset->getTiles()) {
      if (tile.properties) check(map.getPropertiesForGID(tileset->getFirstGid() + id) != nullptr);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto map = rp::TMXMapInfo::createFromString(text, mapPath(), &error);
  if (map) {
    checkMap(*map);
  } else {
    checkFailure(error, mapPath());
  }
  error.clear();
  const std::string tilesetPath = "fuzzed.tsx";
  auto tileset = rp::TMXTilesetInfo::createFromString(text, tilesetPath, 1, &error);
  if (tileset) {
    check(tileset->getTileWidth() > 0 && tileset->getTileHeight() > 0);
  } else {
    check(error.rfind(tilesetPath + ":", 0) == 0);
  }
  rp::AutoreleasePool::shared().drain();
  return 0;
}
