#pragma once

#include "host/HostApp.h"
#include "host/HostOptions.h"

namespace rp {

// The window mode: an SDL window of --size with a GLES2 context and vsync (or, where the driver
// refuses vsync, frames held to 60 a second), real time, the
// SDL_mixer audio backend (the silent one when no audio device opens), and SDL's input turned into
// touches, tilt, the back key, background and foreground (SdlInputTranslator). Frames stop while the
// window is in the background; with --watch the window stays in the foreground when another window
// takes the focus, so the saved map comes up while the editor is in front. The run ends when the
// window closes, the app is finished, or after --frames frames.
class WindowHost {
 public:
  // A stalled window (dragged, or stopped in a debugger) must not make the game catch up seconds of
  // physics in one frame.
  static constexpr double kMaxFrameSeconds = 0.25;
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  explicit WindowHost(HostOptions options);

  // Throws std::runtime_error when SDL, the window or the context cannot be set up. Returns the
  // frames shown.
  int run(HostApp& app);

 private:
  HostOptions options_;
};

}  // namespace rp
