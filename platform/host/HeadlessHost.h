#pragma once

#include <nlohmann/json.hpp>

#include "host/HostApp.h"
#include "host/HostOptions.h"

namespace rp {

// The headless run: an EGL surfaceless context drawing into an offscreen target of --size, a frame
// clock advanced by exactly 1/60 s a frame (which is also the engine's time of day), lrand48 seeded
// with --seed, the input script played frame by frame, screenshots, and a JSON summary. The same
// app, script and seed give the same frames.
//
// Each frame: the clock advances, the frame's scripted events reach the app, onFrame(1/60), render
// into the target, then the screenshots due. The run ends after --frames frames or after the first
// frame at whose end the app reports isFinished(). With noDraw only the frames a screenshot needs
// are rendered (the last one after the loop, when it ends early); drawing changes nothing an update
// sees, so every frame is the same as in a drawn run.
//
// The summary:
//   { "frames": frames run, "size": {"width", "height"}, "seed", "input": script path or null,
//     "screenshots": [paths in the order written], "renderer": GL renderer and version,
//     "timings": {"setupMs", "totalMs", "frameMeanMs", "frameMaxMs"},
//     "drawing": {"mode": "every frame" or "screenshots", "framesDrawn", and the app's drawing()},
//     "app": the app's details, and the members of the app's outcome (a game's "level", "result"
//     and "score") }
// Timings are wall time: setup is the context, target and shaders; total is the frame loop with
// the screenshots; a frame is input, update, render and glFinish. "timings" and "drawing" are the
// only members in which a run without drawing differs from a drawn run of the same input.
class HeadlessHost {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // Where the frame clock starts (2001-09-09 01:46:40 UTC): any fixed time keeps runs repeatable.
  static constexpr double kClockStartSeconds = 1'000'000'000.0;

  explicit HeadlessHost(HostOptions options);

  // Runs, writes the screenshots and the summary file asked for, and returns the summary. Throws
  // std::runtime_error (InputScriptError for the script) when something cannot be set up or a file
  // cannot be written. The real-time clock is back when it returns.
  nlohmann::json run(HostApp& app);

 private:
  // What the frame loop saw.
  struct Run {
    int frames = 0;
    int framesDrawn = 0;
    nlohmann::json screenshots = nlohmann::json::array();
    double setupMs = 0;
    double totalMs = 0;
    double frameMeanMs = 0;
    double frameMaxMs = 0;
  };

  // The one place the summary is put together.
  nlohmann::json summarize(const Run& run, const HostApp& app) const;

  HostOptions options_;
};

}  // namespace rp
