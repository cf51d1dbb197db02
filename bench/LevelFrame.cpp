// The game's cost on the largest shipped level (racer2, 480 x 24 tiles): a frame of Level::update
// against a bare b2World::Step of the same world, and a whole level construction against a bare
// pugixml parse of the same map file. Both sides are timed alternately in one loop so that machine
// noise hits them alike; the counter "ratio" is game time over bare time.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "kit/KITProfile.h"

namespace {

constexpr const char* kLevelPath = "levels/racer2.tmx";
constexpr float kFrame = 1.0f / 60;
using Clock = std::chrono::steady_clock;
using Micro = std::chrono::duration<double, std::micro>;

// The game's content and a throwaway settings store, set up once for the process.
void useShippedContent() {
  static const bool ready = [] {
    rp::FileUtils::shared().setRootDirectory(RIDGEPLAY_SOURCE_DIR);
    rp::FileUtils::shared().setResourceDirectory("art");
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ridgeplay-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    rp::SettingsStore::shared().setDataDirectory(data.string());
    rp::AudioEngine::setBackend(std::make_unique<rp::RecordingAudioBackend>());
    LevelLayer::Instance();
    return true;
  }();
  benchmark::DoNotOptimize(ready);
}

void report(benchmark::State& state, Clock::duration game, Clock::duration bare) {
  state.counters["game_us"] = benchmark::Counter(Micro(game).count(), benchmark::Counter::kAvgIterations);
  state.counters["bare_us"] = benchmark::Counter(Micro(bare).count(), benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = bare.count() > 0 ? Micro(game).count() / Micro(bare).count() : 0;
}

void levelUpdateAgainstWorldStep(benchmark::State& state) {
  useShippedContent();
  auto* level = new Level(kLevelPath);
  // Past the start-up frames and the first settling of the bodies.
  for (int frame = 0; frame < 120; ++frame) level->update(kFrame);
  Clock::duration game{};
  Clock::duration bare{};
  for (auto _ : state) {
    const auto start = Clock::now();
    level->update(kFrame);
    const auto updated = Clock::now();
    level->getWorld()->Step(kFrame, 8, 1);
    const auto stepped = Clock::now();
    game += updated - start;
    bare += stepped - updated;
    rp::AutoreleasePool::shared().drain();
  }
  report(state, game, bare);
  state.counters["bodies"] = level->getWorld()->GetBodyCount();
  level->release();
  KITProfile::purge();
}

void levelLoadAgainstParse(benchmark::State& state) {
  useShippedContent();
  const std::string file = rp::FileUtils::shared().fullPathForFilename(kLevelPath);
  Clock::duration game{};
  Clock::duration bare{};
  for (auto _ : state) {
    const auto start = Clock::now();
    auto* level = new Level(kLevelPath);
    const auto built = Clock::now();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(file.c_str());
    const auto read = Clock::now();
    if (!parsed) {
      state.SkipWithError("the level's map did not parse");
      break;
    }
    benchmark::DoNotOptimize(document.first_child());
    game += built - start;
    bare += read - built;
    // As the game layer unloads a level: the profiles go, the textures stay cached.
    level->release();
    KITProfile::purge();
    rp::AutoreleasePool::shared().drain();
  }
  report(state, game, bare);
}

}  // namespace

BENCHMARK(levelUpdateAgainstWorldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(levelLoadAgainstParse)->Unit(benchmark::kMillisecond);
