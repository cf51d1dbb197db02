/*
 * Plays an app without a window: run() sets up GL and an offscreen target, steps the app frame by
 * frame on an artificial clock, and hands what it measured to summarize(). Scripted input passes
 * through deliver(), which turns single events into the grouped calls a HostApp expects. Nothing
 * in the loop waits for real time, so frames run as fast as they can be computed; the wall clock
 * is read only for the timings. Failures leave run() as exceptions, and RunScope then does the
 * same cleaning up as after a normal end.
 */
#include "host/HeadlessHost.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/sprites/Image.h"
#include "host/InputScript.h"
#include "render/EglHeadlessContext.h"
#include "render/GLHelpers.h"
#include "render/GLStateCache.h"
#include "render/RenderTarget.h"
#include "render/ShaderCache.h"

namespace rp {
namespace {

using Stopwatch = std::chrono::steady_clock;

double millisecondsSince(Stopwatch::time_point start) {
  return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

// Gives GL resources and the clock back however the run ends: the app's and the shader programs go
// while their context is still current, and later code in the process sees real time again.
class RunScope {
 public:
  explicit RunScope(HostApp& app) : app_(app) {}
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
  ~RunScope() {
    // The app goes first, while the shared programs still exist. The state cache is invalidated
    // after the purge, so that it does not go on naming deleted programs.
    app_.onSurfaceDestroyed();
    ShaderCache::shared().purge();
    GLStateCache::shared().invalidate();
    Clock::useRealTime();
  }

 private:
  HostApp& app_;
};

// Neighbouring touches of one phase become one call, and the order of events is kept. Began 1,
// began 2, moved 1, tilt gives onTouches(kBegan, 1 and 2), onTouches(kMoved, 1), onTilt.
void deliver(const std::vector<InputScriptEvent>& events, HostApp& app) {
  std::vector<HostTouch> touches;
  HostTouchPhase phase = HostTouchPhase::kBegan;
  auto flush = [&] {
    if (touches.empty()) return;
    app.onTouches(phase, touches);
    touches.clear();
  };
  for (const InputScriptEvent& event : events) {
    // Has to come before `phase` is overwritten below, because flush sends the collected touches
    // with the phase they were gathered under.
    if (event.kind != InputScriptEvent::Kind::kTouch || event.phase != phase) flush();
    switch (event.kind) {
      case InputScriptEvent::Kind::kTouch:
        phase = event.phase;
        touches.push_back({event.touchId, app.viewPointFromDesign(event.location)});
        break;
      case InputScriptEvent::Kind::kTilt:
        app.onTilt(event.tiltX, event.tiltY, event.tiltZ);
        break;
      case InputScriptEvent::Kind::kBack:
        app.onBack();
        break;
    }
  }
  // The last group has no later event to push it out.
  flush();
}

void saveScreenshot(const RenderTarget& target, const std::string& path) {
  Image frame(target.size().width, target.size().height, target.readPixels());
  std::string error;
  if (!frame.savePNG(path, &error)) throw std::runtime_error("screenshot: " + error);
}

// Zero padding makes the names sort in frame order: frame 60 gives frame-000060.png.
std::string frameFileName(int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frame);
  return name;
}

}  // namespace

HeadlessHost::HeadlessHost(HostOptions options) : options_(std::move(options)) {}

nlohmann::json HeadlessHost::run(HostApp& app) {
  Stopwatch::time_point setupStart = Stopwatch::now();
  InputScript script;
  // Loaded before any GL setup, so a bad script ends the run early.
  if (!options_.inputFile.empty()) script = InputScript::load(options_.inputFile);
  if (options_.screenshotEvery > 0) {
    std::error_code error;
    // A directory that already exists is no error here.
    std::filesystem::create_directories(options_.screenshotDir, error);
    if (error) throw std::runtime_error("cannot create " + options_.screenshotDir + ": " + error.message());
  }

  EglHeadlessContext context;
  // Locals are destroyed in reverse order: the target goes first, then this scope cleans up, and
  // the context goes last. Declaring the scope before the context would release GL objects with no
  // context current.
  RunScope scope(app);
  resetDefaultGLState();
  if (!ShaderCache::shared().loadDefaultShaders()) {
    throw std::runtime_error("the default shader programs do not build (the log has GL's reasons)");
  }
  RenderTarget target(options_.size);
  double setupMs = millisecondsSince(setupStart);

  // The clock and the seed are set before onSurfaceSize because the app may start up in that call,
  // and whatever time or random numbers it takes there must repeat too.
  Clock::useFrameClock(kClockStartSeconds);
  srand48(options_.seed);
  app.onSurfaceSize(options_.size);

  Run run;
  run.setupMs = setupMs;
  double frameTotalMs = 0;
  bool lastFrameDrawn = false;
  auto draw = [&] {
    // Bound again for each drawing, in case something else was bound since the last one.
    target.bind();
    app.render(options_.size);
    ++run.framesDrawn;
  };
  Stopwatch::time_point loopStart = Stopwatch::now();
  for (int frame = 1; frame <= options_.frames; ++frame) {
    Stopwatch::time_point frameStart = Stopwatch::now();
    // Advanced before the input, so the events and the update of frame 1 both see the start time
    // plus 1/60 s.
    Clock::advance(kFrameSeconds);
    deliver(script.eventsAt(frame), app);
    app.onFrame(kFrameSeconds);
    // Frames count from 1, so an interval of 60 takes frames 60, 120 and so on.
    const bool shotDue = options_.screenshotEvery > 0 && frame % options_.screenshotEvery == 0;
    lastFrameDrawn = !options_.noDraw || shotDue;
    if (lastFrameDrawn) {
      draw();
      // Waits for GL to finish, so that the frame's time includes the drawing itself and not just
      // issuing the commands.
      glFinish();
    }
    double frameMs = millisecondsSince(frameStart);
    frameTotalMs += frameMs;
    run.frameMaxMs = std::max(run.frameMaxMs, frameMs);
    // Set before the isFinished() check, so the frame that ends the run is counted.
    run.frames = frame;

    if (shotDue) {
      std::string path = (std::filesystem::path(options_.screenshotDir) / frameFileName(frame)).string();
      saveScreenshot(target, path);
      run.screenshots.push_back(path);
    }
    if (app.isFinished()) break;
  }
  // A run of zero frames has no last frame to save.
  if (!options_.screenshot.empty() && run.frames > 0) {
    // Drawing changes nothing the next frame would see, so the last frame drawn late is the frame
    // a drawn run shows.
    if (!lastFrameDrawn) draw();
    saveScreenshot(target, options_.screenshot);
    run.screenshots.push_back(options_.screenshot);
  }
  run.totalMs = millisecondsSince(loopStart);
  // Only the time inside frames is averaged; saving screenshots counts towards totalMs alone.
  run.frameMeanMs = run.frames > 0 ? frameTotalMs / run.frames : 0.0;
  checkGLError("headless run");
  if (script.lastFrame() > run.frames) {
    log("input script %s has events up to frame %d, but the run ended after frame %d", options_.inputFile.c_str(),
        script.lastFrame(), run.frames);
  }

  nlohmann::json summary = summarize(run, app);
  if (!options_.summary.empty()) {
    std::ofstream out(options_.summary, std::ios::binary | std::ios::trunc);
    out << summary.dump(2) << '\n';
    // Closing flushes what is still buffered, so a write that fails only then is caught by the
    // check below.
    out.close();
    if (!out) throw std::runtime_error("cannot write the summary " + options_.summary);
  }
  return summary;
}

nlohmann::json HeadlessHost::summarize(const Run& run, const HostApp& app) const {
  nlohmann::json drawing = {{"mode", options_.noDraw ? "screenshots" : "every frame"},
                            {"framesDrawn", run.framesDrawn}};
  // Here the app's members win: update() replaces a member of the same name, unlike the merging of
  // the outcome below.
  drawing.update(app.drawing());
  nlohmann::json summary = {
      {"frames", run.frames},
      {"size", {{"width", options_.size.width}, {"height", options_.size.height}}},
      {"seed", options_.seed},
      {"input", options_.inputFile.empty() ? nlohmann::json(nullptr) : nlohmann::json(options_.inputFile)},
      {"screenshots", run.screenshots},
      {"renderer", glRendererDescription()},
      {"timings",
       {{"setupMs", run.setupMs},
        {"totalMs", run.totalMs},
        {"frameMeanMs", run.frameMeanMs},
        {"frameMaxMs", run.frameMaxMs}}},
      {"drawing", drawing},
      {"app", app.details()},
  };
  // The host's members are facts of the run; an app's outcome cannot overwrite them.
  const nlohmann::json outcome = app.outcome();
  // items() only refers to the object it walks, so the outcome is kept in a variable that lives
  // through the loop.
  for (const auto& [key, value] : outcome.items()) {
    if (!summary.contains(key)) summary[key] = value;
  }
  return summary;
}

}  // namespace rp
