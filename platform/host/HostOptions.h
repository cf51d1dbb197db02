#pragma once

#include <string>

#include "render/PixelSize.h"

namespace rp {

// What the command line asked of the host, with every default already resolved.
struct HostOptions {
  bool headless = false;
  // Headless without drawing: only the frames a screenshot needs are drawn. Implies headless.
  bool noDraw = false;
  // Window (or offscreen target) size in pixels.
  PixelSize size{960, 640};
  // Frames to run; 0 runs until the window closes (window mode only).
  int frames = 0;
  // Input script for headless runs (see InputScript); empty for none.
  std::string inputFile;
  // The seed of lrand48.
  long seed = 0;
  // PNG of the last frame; empty for none.
  std::string screenshot;
  // A PNG every this many frames into screenshotDir; 0 for none.
  int screenshotEvery = 0;
  std::string screenshotDir;
  // Input script written with what was played (InputRecorder); empty for none. In a window it
  // plays the level without the menu, on 1/60 s frames.
  std::string recordFile;
  // JSON summary written at the end of a headless run; empty for none.
  std::string summary;
  // Window mode: the frame rate, for now in the window title.
  bool showFps = false;
  // Plays the demo scene built in code (DemoScene) instead of the game.
  bool demo = false;
  // Shows the test pattern (TestPatternApp) instead of the game.
  bool testPattern = false;
  // The level the game starts with, stored as the current level before launch; 0 keeps the stored one.
  int level = 0;
  // A TMX map file played instead of the catalogue's levels, with level 1's assets; an absolute
  // path, or empty for none.
  std::string map;
  // Window mode with a map: reload the map whenever it, or a file it uses, is saved.
  bool watch = false;
  // The directory holding art/.
  std::string root;
  // Where the settings store lives.
  std::string dataDir;
};

}  // namespace rp
