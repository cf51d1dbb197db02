#include "host/WindowHost.h"

#include <SDL.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "host/FrameRateCounter.h"
#include "host/HeadlessHost.h"
#include "host/SdlInputTranslator.h"
#include "host/SdlMixerAudioBackend.h"
#include "host/SdlWindowContext.h"
#include "render/GLHelpers.h"
#include "render/GLStateCache.h"
#include "render/ShaderCache.h"

namespace rp {
namespace {

constexpr const char* kTitle = "Ridgeplay";
// Wall time for pacing and the frame rate, whichever clock the game sees.
double realSeconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// How long to sleep between event checks while in the background.
constexpr int kBackgroundWaitMilliseconds = 100;

// SDL for the length of the run, torn down however it ends.
class SdlSession {
 public:
  SdlSession() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
  }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() { SDL_Quit(); }
};

// Audio and GL resources of the run, given back in the right order: the app's GL objects and the
// shader programs while the context is current, the audio device before SDL stops.
class RunResources {
 public:
  explicit RunResources(HostApp& app) : app_(app) {
    try {
      previousAudio_ = AudioEngine::setBackend(std::make_unique<SdlMixerAudioBackend>());
    } catch (const std::exception& error) {
      log("no sound: %s", error.what());
    }
  }
  RunResources(const RunResources&) = delete;
  RunResources& operator=(const RunResources&) = delete;
  ~RunResources() {
    app_.onSurfaceDestroyed();
    ShaderCache::shared().purge();
    GLStateCache::shared().invalidate();
    if (previousAudio_) {
      AudioEngine::shared().end();
      AudioEngine::setBackend(std::move(previousAudio_));
    }
  }

 private:
  HostApp& app_;
  std::unique_ptr<AudioBackend> previousAudio_;
};

}  // namespace

WindowHost::WindowHost(HostOptions options) : options_(std::move(options)) {}

int WindowHost::run(HostApp& app) {
  SdlSession sdl;
  SdlWindowContext window(kTitle, options_.size, true);
  RunResources resources(app);
  // A recording is replayed headless on 1/60 s frames, so it is made on them.
  const bool fixedFrames = !options_.recordFile.empty();
  if (fixedFrames) {
    Clock::useFrameClock(HeadlessHost::kClockStartSeconds);
  } else {
    Clock::useRealTime();
  }
  resetDefaultGLState();
  if (!ShaderCache::shared().loadDefaultShaders()) {
    throw std::runtime_error("the default shader programs do not build (the log has GL's reasons)");
  }
  log("window %dx%d, seed %ld, %s", options_.size.width, options_.size.height, options_.seed,
      glRendererDescription().c_str());
  if (!window.hasVsync()) log("the driver refuses vsync; frames are held to 60 a second");
  srand48(options_.seed);

  // A level maker saves the map in another window and expects to see it change here.
  SdlInputTranslator input(app, !options_.watch);
  PixelSize drawable = window.drawableSize();
  input.setViewSize(window.windowSize(), drawable);
  app.onSurfaceSize(drawable);

  FrameRateCounter frameRate;
  double frameStart = realSeconds();
  bool clockAhead = false;
  double lastFrame = Clock::nowSeconds();
  int framesShown = 0;
  bool running = true;
  while (running) {
    // As headless, the clock moves on once a frame, before the frame's input arrives.
    if (fixedFrames && !clockAhead) {
      Clock::advance(kFrameSeconds);
      clockAhead = true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        running = false;
      } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        drawable = window.drawableSize();
        input.setViewSize(window.windowSize(), drawable);
        app.onSurfaceSize(drawable);
      } else {
        bool wasBackground = input.isBackground();
        input.handle(event);
        if (wasBackground && !input.isBackground()) {
          // The time away is no frame time.
          lastFrame = Clock::nowSeconds();
          frameRate.restart(realSeconds());
        }
      }
    }
    if (!running || app.isFinished()) break;
    if (input.isBackground()) {
      SDL_WaitEventTimeout(nullptr, kBackgroundWaitMilliseconds);
      continue;
    }

    double now = Clock::nowSeconds();
    double dt = fixedFrames ? kFrameSeconds : std::clamp(now - lastFrame, 0.0, kMaxFrameSeconds);
    lastFrame = now;
    app.onFrame(dt);
    clockAhead = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.width, drawable.height);
    app.render(drawable);
    window.swapBuffers();
    ++framesShown;
    if (fixedFrames) {
      // Game time moves 1/60 s a frame: a faster display would play the level too fast.
      double spare = kFrameSeconds - (realSeconds() - frameStart);
      if (spare > 0) SDL_Delay(static_cast<Uint32>(spare * 1000));
      frameStart = realSeconds();
    } else if (!window.hasVsync()) {
      // Without vsync nothing paces the loop: it would spin a core drawing frames nobody sees.
      double spare = kFrameSeconds - (Clock::nowSeconds() - now);
      if (spare > 0) SDL_Delay(static_cast<Uint32>(spare * 1000));
    }

    if (std::optional<double> rate = frameRate.frame(realSeconds()); rate && options_.showFps) {
      char title[64];
      std::snprintf(title, sizeof title, "%s - %.1f fps", kTitle, *rate);
      window.setTitle(title);
    }
    if (options_.frames > 0 && framesShown >= options_.frames) running = false;
    if (app.isFinished()) running = false;
  }
  checkGLError("window run");
  if (fixedFrames) Clock::useRealTime();
  return framesShown;
}

}  // namespace rp
