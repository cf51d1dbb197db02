#pragma once

#include "host/HostOptions.h"
#include "render/PixelSize.h"
#include "support/TestSupport.h"

namespace rptest {

// A headless run of `frames` frames at `size` whose content root is `directory` and whose data
// goes to its "data" folder, so runs never touch the user's files.
inline rp::HostOptions headlessOptions(const TempDir& directory, int frames, rp::PixelSize size) {
  rp::HostOptions result;
  result.headless = true;
  result.size = size;
  result.frames = frames;
  result.root = directory.path().string();
  result.dataDir = directory.file("data").string();
  return result;
}

}  // namespace rptest
