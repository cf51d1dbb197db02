// Frames per second of every catalogue level played as `ridgeplay --no-draw` plays it: the game
// launched through the host's game app on a 480 × 320 surface, the fixed 1/60 s frame clock, and
// every frame one update of the app without drawing. Each level is loaded afresh and timed over
// the first 600 frames, a headless run's default. At frame 30 a tap, as every replay and the
// solver's first try begin, closes the level's opening message and starts the player: without it
// a level that opens with a pausing message never steps its world, and its frames cost nothing.
// Counters: "fps", in the CPU time of the playing thread so that other programs on a shared
// machine do not count, and "xRealTime", how many times faster than the game's own 60 frames a
// second that is.
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "Game/LevelLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "host/GameHostApp.h"
#include "host/HostApp.h"
#include "host/HeadlessHost.h"
#include "render/EglHeadlessContext.h"

namespace {

constexpr int kFrames = 600;
// The start tap: down at this frame, up two frames later so that a physics step sees it.
constexpr int kTapFrame = 30;
constexpr int kTapFrames = 2;
const rp::Point kTapPoint(360, 240);
constexpr double kFrameSeconds = rp::HeadlessHost::kFrameSeconds;

// The game, launched once for the process as the host launches it.
rp::GameHostApp& game() {
  struct Game {
    Game() {
      setenv("EGL_PLATFORM", "surfaceless", 0);
      rp::FileUtils::shared().setRootDirectory(RIDGEPLAY_SOURCE_DIR);
      const std::filesystem::path data =
          std::filesystem::temp_directory_path() / ("ridgeplay-bench-nodraw-" + std::to_string(getpid()));
      std::filesystem::create_directories(data);
      rp::SettingsStore::shared().setDataDirectory(data.string());
      rp::AudioEngine::setBackend(std::make_unique<rp::RecordingAudioBackend>());
      rp::Clock::useFrameClock(rp::HeadlessHost::kClockStartSeconds);
      context = std::make_unique<rp::EglHeadlessContext>();
      app.onSurfaceSize({480, 320});
    }
    std::unique_ptr<rp::EglHeadlessContext> context;
    rp::GameHostApp app;
  };
  static Game instance;
  return instance.app;
}

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void framesWithoutDrawing(benchmark::State& state) {
  rp::GameHostApp& app = game();
  const int level = static_cast<int>(state.range(0));
  LevelLayer::setCurrentLevel(level);
  LevelLayer::Instance()->loadLevel("");
  state.SetLabel(LevelLayer::Instance()->getLevelNameString(level));
  srand48(0);
  const std::vector<rp::HostTouch> tap{{0, app.viewPointFromDesign(kTapPoint)}};
  double seconds = 0;
  int frame = 0;
  for (auto _ : state) {
    const double start = threadSeconds();
    rp::Clock::advance(kFrameSeconds);
    ++frame;
    if (frame == kTapFrame) app.onTouches(rp::HostTouchPhase::kBegan, tap);
    if (frame == kTapFrame + kTapFrames) app.onTouches(rp::HostTouchPhase::kEnded, tap);
    app.onFrame(kFrameSeconds);
    seconds += threadSeconds() - start;
  }
  const double fps = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
  state.counters["fps"] = fps;
  state.counters["xRealTime"] = fps * kFrameSeconds;
}

}  // namespace

// The catalogue is known once the game runs, which must wait for main: Box2D's allocator tables are
// set up during static initialisation.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  game();
  for (int level = 1; level <= LevelLayer::getLastLevel(); ++level) {
    benchmark::RegisterBenchmark("framesWithoutDrawing", framesWithoutDrawing)
        ->Arg(level)
        ->Iterations(kFrames)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
