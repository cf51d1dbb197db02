// Drawing 5 000 sprites of 3 textures (32 × 32 each) on the 480 × 320 design screen in a 960 × 640
// offscreen target, in two orders: grouped by texture, which a batching renderer draws in one call
// per texture, and interleaved (every sprite switches texture), its worst case of one call per
// sprite. Counters per frame: drawCalls, distinctTextures and callsPerTexture, their ratio.
//
// Three timings, because on Mesa's llvmpipe the "GPU" is the same CPU:
//   BM_BuildDrawList  the renderer's own CPU work alone: the walk, the transforms of every corner
//                     into design coordinates and the batching; no GL call at all.
//   BM_Submit         build plus the GL calls (one vertex upload, one draw per batch), without
//                     waiting: CPU time of this thread, which includes llvmpipe's vertex stage and
//                     binning, done in the calling thread when a draw is issued.
//   BM_FrameFinished  submit plus glFinish, in wall time: what a frame costs with llvmpipe's
//                     rasterising threads, the nearest this machine comes to a GPU frame.
// Submit minus build is the price of the draw calls; comparing the two orders shows what batching
// saves.
//
//   BM_TileMapDrawList  the renderer's CPU work for the tile map of pilot1 (a cave of 300 x 22
//                       tiles) and for that map ten times as long, both at their left
//                       end, built alternately in one loop: "ratio" is the long map's time over
//                       pilot1's, 1 when a frame costs what the screen shows and not what the map
//                       holds.
//   BM_TileMapFrame     the same two maps drawn whole, submit and glFinish included, in wall time:
//                       what the frame costs with llvmpipe's vertex work, which runs on this CPU.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <memory>
#include <vector>

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/StretchedMap.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "render/EglHeadlessContext.h"
#include "render/GLHelpers.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/ShaderCache.h"

namespace {

constexpr int kSprites = 5000;
constexpr int kTextures = 3;
constexpr rp::PixelSize kTargetSize{960, 640};

// One context, target and set of textures for the whole program.
struct Gpu {
  Gpu() {
    setenv("EGL_PLATFORM", "surfaceless", 0);
    context = std::make_unique<rp::EglHeadlessContext>();
    rp::resetDefaultGLState();
    rp::ShaderCache::shared().loadDefaultShaders();
    target = std::make_unique<rp::RenderTarget>(kTargetSize);
    for (int i = 0; i < kTextures; ++i) {
      std::vector<std::uint8_t> pixels;
      for (int texel = 0; texel < 32 * 32; ++texel) {
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(80 * i), static_cast<std::uint8_t>(texel % 256),
                                     static_cast<std::uint8_t>(255 - 80 * i), 255});
      }
      rp::Image image(32, 32, std::move(pixels));
      image.premultiplyAlpha();
      textures.push_back(rp::RefPtr<rp::Texture2D>::adopt(new rp::Texture2D(std::move(image), "")));
    }
  }

  Gpu(const Gpu&) = delete;
  Gpu& operator=(const Gpu&) = delete;
  ~Gpu() {
    target.reset();
    rp::ShaderCache::shared().purge();
  }

  std::unique_ptr<rp::EglHeadlessContext> context;
  std::unique_ptr<rp::RenderTarget> target;
  std::vector<rp::RefPtr<rp::Texture2D>> textures;
};

Gpu& gpu() {
  static Gpu instance;
  return instance;
}

enum Order { kGrouped = 0, kInterleaved = 1 };

// The sprites spread over the design screen, each turned a little so that every corner is
// transformed for real.
rp::RefPtr<rp::Scene> spriteScene(Order order) {
  rp::Director* director = rp::Director::shared();
  director->reset();
  director->setFrameSize(static_cast<float>(kTargetSize.width), static_cast<float>(kTargetSize.height));
  director->setDesignResolutionSize(480, 320, rp::ResolutionPolicy::kShowAll);
  rp::RefPtr<rp::Scene> scene = rp::Scene::create();
  for (int i = 0; i < kSprites; ++i) {
    int texture = order == kGrouped ? i * kTextures / kSprites : i % kTextures;
    rp::Sprite* sprite = rp::Sprite::createWithTexture(gpu().textures[static_cast<std::size_t>(texture)].get());
    sprite->setPosition(static_cast<float>(i * 37 % 480), static_cast<float>(i * 53 % 320));
    sprite->setRotation(static_cast<float>(i % 360));
    sprite->setScale(0.5f);
    scene->addChild(sprite);
  }
  rp::AutoreleasePool::shared().drain();
  return scene;
}

void reportFrame(benchmark::State& state, const rp::Renderer& renderer) {
  const rp::Renderer::FrameStats& stats = renderer.getLastFrameStats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["distinctTextures"] = stats.distinctTextures;
  state.counters["callsPerTexture"] =
      stats.distinctTextures > 0 ? static_cast<double>(stats.drawCalls) / stats.distinctTextures : 0.0;
  state.counters["sprites"] = stats.spritesDrawn;
}

void renderOnce(rp::Renderer& renderer, rp::Scene* scene) {
  gpu().target->bind();
  renderer.render(scene, kTargetSize);
}

void BM_BuildDrawList(benchmark::State& state) {
  rp::RefPtr<rp::Scene> scene = spriteScene(static_cast<Order>(state.range(0)));
  rp::Renderer renderer;
  renderOnce(renderer, scene.get());
  glFinish();
  for (auto _ : state) {
    renderer.buildDrawList(scene.get());
    benchmark::ClobberMemory();
  }
  renderOnce(renderer, scene.get());
  glFinish();
  reportFrame(state, renderer);
}
BENCHMARK(BM_BuildDrawList)->Arg(kGrouped)->Arg(kInterleaved)->ArgName("interleaved")->Unit(benchmark::kMicrosecond);

void BM_Submit(benchmark::State& state) {
  rp::RefPtr<rp::Scene> scene = spriteScene(static_cast<Order>(state.range(0)));
  rp::Renderer renderer;
  renderOnce(renderer, scene.get());
  glFinish();
  int frames = 0;
  for (auto _ : state) {
    renderOnce(renderer, scene.get());
    // Without an occasional wait llvmpipe queues frames without bound; the wait is not counted.
    if (++frames % 8 == 0) {
      state.PauseTiming();
      glFinish();
      state.ResumeTiming();
    }
  }
  glFinish();
  reportFrame(state, renderer);
}
BENCHMARK(BM_Submit)->Arg(kGrouped)->Arg(kInterleaved)->ArgName("interleaved")->Unit(benchmark::kMicrosecond);

void BM_FrameFinished(benchmark::State& state) {
  rp::RefPtr<rp::Scene> scene = spriteScene(static_cast<Order>(state.range(0)));
  rp::Renderer renderer;
  for (auto _ : state) {
    renderOnce(renderer, scene.get());
    glFinish();
  }
  reportFrame(state, renderer);
}
BENCHMARK(BM_FrameFinished)
    ->Arg(kGrouped)
    ->Arg(kInterleaved)
    ->ArgName("interleaved")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

rp::RefPtr<rp::Scene> mapScene(const std::string& path) {
  rp::Director* director = rp::Director::shared();
  director->reset();
  director->setFrameSize(static_cast<float>(kTargetSize.width), static_cast<float>(kTargetSize.height));
  director->setDesignResolutionSize(480, 320, rp::ResolutionPolicy::kShowAll);
  rp::RefPtr<rp::Scene> scene = rp::Scene::create();
  std::string error;
  rp::TMXTiledMap* map = rp::TMXTiledMap::create(path, &error);
  if (map) scene->addChild(map);
  rp::AutoreleasePool::shared().drain();
  return map ? scene : nullptr;
}

// pilot1's tile map and the one ten times as long, each in a scene of its own.
struct TileMaps {
  rp::RefPtr<rp::Scene> pilot;
  rp::RefPtr<rp::Scene> longer;
};

TileMaps tileMaps() {
  const std::string pilot = std::string(RIDGEPLAY_SOURCE_DIR) + "/art/levels/pilot1.tmx";
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("ridgeplay-bench-render-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const std::string longer = (directory / "pilot1x10.tmx").string();
  rpbench::writeStretchedMap(pilot, 10, longer);
  TileMaps maps{mapScene(pilot), mapScene(longer)};
  std::filesystem::remove_all(directory);
  return maps;
}

using Clock = std::chrono::steady_clock;
using Micro = std::chrono::duration<double, std::micro>;

void reportMaps(benchmark::State& state, Clock::duration shortTime, Clock::duration longTime) {
  state.counters["pilot1_us"] = benchmark::Counter(Micro(shortTime).count(), benchmark::Counter::kAvgIterations);
  state.counters["long_us"] = benchmark::Counter(Micro(longTime).count(), benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = shortTime.count() > 0 ? Micro(longTime).count() / Micro(shortTime).count() : 0;
}

// Times `step` on pilot1's map and on the map ten times as long, alternately in one loop. Both maps
// are drawn once first: a tile layer makes its meshes at its first draw, which is no part of a
// frame's steady cost.
template <typename Step>
void timeTileMaps(benchmark::State& state, Step step) {
  const TileMaps maps = tileMaps();
  if (!maps.pilot || !maps.longer) {
    state.SkipWithError("the maps did not load");
    return;
  }
  rp::Renderer renderer;
  renderOnce(renderer, maps.pilot.get());
  renderOnce(renderer, maps.longer.get());
  glFinish();
  Clock::duration shortTime{};
  Clock::duration longTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    step(renderer, maps.pilot.get());
    const auto middle = Clock::now();
    step(renderer, maps.longer.get());
    const auto end = Clock::now();
    shortTime += middle - start;
    longTime += end - middle;
  }
  reportMaps(state, shortTime, longTime);
  // The draw-call figures of the last map drawn; the draw-list arm only built its lists.
  renderOnce(renderer, maps.longer.get());
  glFinish();
  reportFrame(state, renderer);
}

void BM_TileMapDrawList(benchmark::State& state) {
  timeTileMaps(state, [](rp::Renderer& renderer, rp::Scene* scene) {
    renderer.buildDrawList(scene);
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_TileMapDrawList)->Unit(benchmark::kMicrosecond);

void BM_TileMapFrame(benchmark::State& state) {
  timeTileMaps(state, [](rp::Renderer& renderer, rp::Scene* scene) {
    renderOnce(renderer, scene);
    glFinish();
  });
}
BENCHMARK(BM_TileMapFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);


}  // namespace
