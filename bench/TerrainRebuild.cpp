// The terrain's per-frame work on the shipped level with the longest terrain (cycle2, 384 tiles of
// hills in four islands) while the rider sweeps it at 6 points a frame, against a bare b2World::Step
// of the same level's world, in which the rider rolls along the hill. Both sides are timed alternately in one loop so that machine noise hits
// them alike. Counters: "ratio", terrain time over bare step time per frame; "rebuild_ratio", the
// terrain time of a frame in which an island rebuilt its vertices and body over the mean bare step;
// "rebuilds", the share of frames that rebuilt.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "Game/Player.h"
#include "Game/Terrain/Island.h"
#include "Game/Terrain/Terrain.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Director.h"
#include "kit/KITProfile.h"

namespace {

constexpr const char* kLevelPath = "levels/cycle2.tmx";
constexpr float kFrame = 1.0f / 60;
constexpr float kRiderStep = 6;
using Clock = std::chrono::steady_clock;
using Micro = std::chrono::duration<double, std::micro>;

void useShippedContent() {
  static const bool ready = [] {
    rp::FileUtils::shared().setRootDirectory(RIDGEPLAY_SOURCE_DIR);
    rp::FileUtils::shared().setResourceDirectory("art");
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ridgeplay-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    rp::SettingsStore::shared().setDataDirectory(data.string());
    rp::AudioEngine::setBackend(std::make_unique<rp::RecordingAudioBackend>());
    // The design screen of a phone in landscape, as the game sets it.
    rp::Director::shared()->setFrameSize(480, 320);
    LevelLayer::Instance();
    return true;
  }();
  benchmark::DoNotOptimize(ready);
}

// Where the last island's curve ends: the sweep starts again there.
float terrainEnd(const Terrain& terrain) {
  const Island& last = *terrain.getIsland(terrain.getIslandCount() - 1);
  return last.getKeyPoint(last.getKeyPointCount() - 1).x;
}

// Half a tile over the straight line between the key points around `x`, at the rider's speed, so that
// the bare step has the rider's contacts with the hill to work on.
void placeRider(Level& level, float x) {
  const rp::Point* points = level.getTerrainPoints();
  float y = std::abs(points[0].y);
  for (int i = 0; i + 1 < level.getTerrainPointCount(); ++i) {
    const rp::Point a(points[i].x, std::abs(points[i].y));
    const rp::Point b(points[i + 1].x, std::abs(points[i + 1].y));
    if (x >= a.x && x < b.x) y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
  }
  const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
  b2Body* body = level.getPlayer()->getBody();
  body->SetTransform(b2Vec2(x / pixelsPerMeter, (y + 16) / pixelsPerMeter), 0);
  body->SetLinearVelocity(b2Vec2(kRiderStep * 60 / pixelsPerMeter, 0));
  body->SetAwake(true);
}

// The islands' built ranges, to tell a frame that rebuilt from one that did not.
std::vector<int> ranges(const Terrain& terrain) {
  std::vector<int> result;
  for (int i = 0; i < terrain.getIslandCount(); ++i) {
    result.push_back(terrain.getIsland(i)->getFirstKeyPoint());
    result.push_back(terrain.getIsland(i)->getLastKeyPoint());
  }
  return result;
}

void terrainFrameAgainstWorldStep(benchmark::State& state) {
  useShippedContent();
  Level* level = nullptr;
  float x = 0;
  float end = 0;
  Clock::duration terrain{};
  Clock::duration bare{};
  Clock::duration rebuild{};
  long frames = 0;
  long rebuilds = 0;
  for (auto _ : state) {
    // A range only moves forward: past the end a fresh level starts the sweep again.
    if (!level || x > end) {
      if (level) level->release();
      KITProfile::purge();
      rp::AutoreleasePool::shared().drain();
      level = new Level(kLevelPath);
      x = 0;
      end = terrainEnd(*level->getTerrain());
    }
    placeRider(*level, x);
    const std::vector<int> before = ranges(*level->getTerrain());
    const auto start = Clock::now();
    level->getTerrain()->updateViewOffset(x);
    const auto updated = Clock::now();
    level->getWorld()->Step(kFrame, 8, 1);
    const auto stepped = Clock::now();
    terrain += updated - start;
    bare += stepped - updated;
    if (ranges(*level->getTerrain()) != before) {
      rebuild += updated - start;
      ++rebuilds;
    }
    ++frames;
    x += kRiderStep;
  }
  if (level) level->release();
  KITProfile::purge();
  rp::AutoreleasePool::shared().drain();
  state.counters["terrain_us"] = benchmark::Counter(Micro(terrain).count(), benchmark::Counter::kAvgIterations);
  state.counters["bare_us"] = benchmark::Counter(Micro(bare).count(), benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = bare.count() > 0 ? Micro(terrain).count() / Micro(bare).count() : 0;
  const double rebuildMicros = rebuilds > 0 ? Micro(rebuild).count() / static_cast<double>(rebuilds) : 0;
  const double bareMicros = frames > 0 ? Micro(bare).count() / static_cast<double>(frames) : 0;
  state.counters["rebuild_us"] = rebuildMicros;
  state.counters["rebuild_ratio"] = bareMicros > 0 ? rebuildMicros / bareMicros : 0;
  state.counters["rebuilds"] = frames > 0 ? static_cast<double>(rebuilds) / static_cast<double>(frames) : 0;
}

}  // namespace

BENCHMARK(terrainFrameAgainstWorldStep)->Unit(benchmark::kMicrosecond)->MinTime(2);
