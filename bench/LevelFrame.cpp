// The game's cost on pilot1, a cave of 300 x 22 tiles (701 bodies, most of them static tile bodies
// along the cave's walls; the rock inside them draws but is no body), and on pilot1 made ten times
// as long. Each comparison times both sides
// alternately in one loop, so that machine noise hits them alike; the counter "ratio" is game time
// over floor time.
//
//   levelFrame   a frame of Level::update (the fixed physics step, the object pass, camera and
//                the rest) against a bare b2World::Step of the same world with the same iterations.
//                Both arms step that one world, whose contact listener is the level in both, so
//                the floor includes the contacts' callbacks and the ratio is what the game adds on
//                top of stepping its world.
//   levelLoad    constructing the Level, its textures already cached as when a level is played
//                again (the profiles go with each level, as the game layer purges them), against
//                the floor of reading its map with the TMX reader plus creating the same bodies
//                with the same fixtures in a bare b2World. "first_load_us" is a load with an empty
//                texture cache, textures and all, taken once before the loop.
//   loadGrowth   pilot1 and the map ten times as long loaded alternately: "tenfold" is how many
//                times longer the long one takes, 10 for a load that grows linearly.
//   runningFrame a frame of run2 while its runner runs (the player's hooks and contacts and the
//                camera at work, not a still scene) against a bare step of that world.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/LevelLayer.h"
#include "Game/Player.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/sprites/TextureCache.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "kit/KITProfile.h"
#include "support/StretchedMap.h"

namespace {

constexpr const char* kLevelPath = "levels/pilot1.tmx";
constexpr const char* kRunningLevelPath = "levels/run2.tmx";
// run2's first spikes are 31 m ahead of its runner, which covers 2 × 8 / 60 m an iteration (the
// level's step and the bare one): it goes back to the start before it gets there.
constexpr int kRunFrames = 100;
constexpr float kFrame = 1.0f / 60;
using Clock = std::chrono::steady_clock;
using Micro = std::chrono::duration<double, std::micro>;

const std::filesystem::path& scratch() {
  static const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("ridgeplay-bench-level-" + std::to_string(getpid()));
  return directory;
}

// The game's content and a throwaway settings store, set up once for the process.
void useShippedContent() {
  static const bool ready = [] {
    rp::FileUtils::shared().setRootDirectory(RIDGEPLAY_SOURCE_DIR);
    rp::FileUtils::shared().setResourceDirectory("art");
    std::filesystem::create_directories(scratch() / "data");
    rp::SettingsStore::shared().setDataDirectory((scratch() / "data").string());
    rp::AudioEngine::setBackend(std::make_unique<rp::RecordingAudioBackend>());
    LevelLayer::Instance();
    return true;
  }();
  benchmark::DoNotOptimize(ready);
}

// pilot1 ten times as long, under pilot1's own file name so that it gets pilot1's backgrounds.
const std::string& longLevelPath() {
  static const std::string path = [] {
    std::filesystem::create_directories(scratch() / "long");
    const std::string written = (scratch() / "long" / "pilot1.tmx").string();
    rpbench::writeStretchedMap(rp::FileUtils::shared().fullPathForFilename(kLevelPath), 10, written);
    return written;
  }();
  return path;
}

std::string levelFile(const std::string& level) {
  return level == "pilot1x10" ? longLevelPath() : rp::FileUtils::shared().fullPathForFilename(kLevelPath);
}

// Every body of a world as definitions, in the order they were made (Box2D lists the newest
// first), to make the same bodies again, the same way, in a bare world.
struct BodyCopy {
  struct Fixture {
    b2FixtureDef def;
    std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape> shape;
  };
  b2BodyDef def;
  std::vector<Fixture> fixtures;
};

std::vector<BodyCopy> copyBodies(b2World& world) {
  std::vector<BodyCopy> bodies;
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    BodyCopy& copy = bodies.emplace_back();
    copy.def.type = body->GetType();
    copy.def.position = body->GetPosition();
    copy.def.angle = body->GetAngle();
    copy.def.bullet = body->IsBullet();
    copy.def.fixedRotation = body->IsFixedRotation();
    copy.def.gravityScale = body->GetGravityScale();
    copy.def.enabled = body->IsEnabled();
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      BodyCopy::Fixture& made = copy.fixtures.emplace_back();
      made.def.density = fixture->GetDensity();
      made.def.friction = fixture->GetFriction();
      made.def.restitution = fixture->GetRestitution();
      made.def.isSensor = fixture->IsSensor();
      made.def.filter = fixture->GetFilterData();
      switch (fixture->GetType()) {
        case b2Shape::e_circle: made.shape = *static_cast<b2CircleShape*>(fixture->GetShape()); break;
        case b2Shape::e_edge: made.shape = *static_cast<b2EdgeShape*>(fixture->GetShape()); break;
        default: made.shape = *static_cast<b2PolygonShape*>(fixture->GetShape()); break;
      }
    }
    std::reverse(copy.fixtures.begin(), copy.fixtures.end());
  }
  std::reverse(bodies.begin(), bodies.end());
  return bodies;
}

void createBodies(b2World& world, const std::vector<BodyCopy>& bodies) {
  for (const BodyCopy& copy : bodies) {
    b2Body* body = world.CreateBody(&copy.def);
    for (const BodyCopy::Fixture& fixture : copy.fixtures) {
      b2FixtureDef def = fixture.def;
      std::visit([&](const auto& shape) { def.shape = &shape; }, fixture.shape);
      body->CreateFixture(&def);
    }
  }
}

// As the game layer unloads a level: the level goes, the profiles go, the textures stay cached.
void unload(Level* level) {
  level->release();
  KITProfile::purge();
  rp::AutoreleasePool::shared().drain();
}

void report(benchmark::State& state, Clock::duration game, Clock::duration bare) {
  state.counters["game_us"] = benchmark::Counter(Micro(game).count(), benchmark::Counter::kAvgIterations);
  state.counters["floor_us"] = benchmark::Counter(Micro(bare).count(), benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = bare.count() > 0 ? Micro(game).count() / Micro(bare).count() : 0;
}

void levelFrame(benchmark::State& state) {
  useShippedContent();
  auto* level = new Level(kLevelPath);
  if (level->getWorld()->GetContactManager().m_contactListener != level) {
    state.SkipWithError("the level is not its world's contact listener");
    return;
  }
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
  unload(level);
}

void runningFrame(benchmark::State& state) {
  useShippedContent();
  auto* level = new Level(kRunningLevelPath);
  Player* player = level->getPlayer();
  for (int frame = 0; frame < 120; ++frame) level->update(kFrame);
  const b2Vec2 start = player->getBody()->GetPosition();
  // The first touch starts the run; it lasts two frames so that a physics step sees it.
  level->onTouchBegan(rp::Point(240, 160));
  level->update(kFrame);
  level->update(kFrame);
  level->onTouchEnded(rp::Point(240, 160));
  Clock::duration game{};
  Clock::duration bare{};
  int frames = 0;
  for (auto _ : state) {
    if (++frames % kRunFrames == 0) player->getBody()->SetTransform(start, 0);
    const auto begin = Clock::now();
    level->update(kFrame);
    const auto updated = Clock::now();
    level->getWorld()->Step(kFrame, 8, 1);
    const auto stepped = Clock::now();
    game += updated - begin;
    bare += stepped - updated;
    rp::AutoreleasePool::shared().drain();
  }
  if (level->getIsComplete() || player->getVelocity().x <= 0) state.SkipWithError("the runner stopped running");
  report(state, game, bare);
  state.counters["bodies"] = level->getWorld()->GetBodyCount();
  unload(level);
}

void levelLoad(benchmark::State& state, const std::string& which) {
  useShippedContent();
  const std::string file = levelFile(which);
  rp::TextureCache::shared().removeAllTextures();
  const auto firstStart = Clock::now();
  auto* first = new Level(file.c_str());
  const double firstLoad = Micro(Clock::now() - firstStart).count();
  const std::vector<BodyCopy> bodies = copyBodies(*first->getWorld());
  const b2Vec2 gravity = first->getWorld()->GetGravity();
  unload(first);

  Clock::duration game{};
  Clock::duration bare{};
  for (auto _ : state) {
    const auto start = Clock::now();
    auto* level = new Level(file.c_str());
    const auto built = Clock::now();
    // Each side starts with what the other made freed: with the level still held, the floor took
    // fresh pages from the system (glibc hands large blocks back at once) and seemed slower.
    unload(level);
    const auto floorStart = Clock::now();
    auto map = rp::TMXMapInfo::createFromFile(file);
    auto world = std::make_unique<b2World>(gravity);
    createBodies(*world, bodies);
    const auto floor = Clock::now();
    if (!map) {
      state.SkipWithError("the level's map did not read");
      break;
    }
    game += built - start;
    bare += floor - floorStart;
  }
  report(state, game, bare);
  state.counters["first_load_us"] = firstLoad;
  state.counters["bodies"] = static_cast<double>(bodies.size());
}

void loadGrowth(benchmark::State& state) {
  useShippedContent();
  const std::string shortFile = levelFile("pilot1");
  const std::string longFile = levelFile("pilot1x10");
  unload(new Level(shortFile.c_str()));
  unload(new Level(longFile.c_str()));
  Clock::duration shortLoads{};
  Clock::duration longLoads{};
  for (auto _ : state) {
    const auto start = Clock::now();
    auto* small = new Level(shortFile.c_str());
    const auto middle = Clock::now();
    unload(small);
    const auto again = Clock::now();
    auto* large = new Level(longFile.c_str());
    const auto end = Clock::now();
    unload(large);
    shortLoads += middle - start;
    longLoads += end - again;
  }
  state.counters["short_us"] = benchmark::Counter(Micro(shortLoads).count(), benchmark::Counter::kAvgIterations);
  state.counters["long_us"] = benchmark::Counter(Micro(longLoads).count(), benchmark::Counter::kAvgIterations);
  state.counters["tenfold"] = shortLoads.count() > 0 ? Micro(longLoads).count() / Micro(shortLoads).count() : 0;
}

}  // namespace

BENCHMARK(levelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(runningFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(levelLoad, pilot1, std::string("pilot1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(levelLoad, pilot1x10, std::string("pilot1x10"))->Unit(benchmark::kMillisecond);
BENCHMARK(loadGrowth)->Unit(benchmark::kMillisecond);
