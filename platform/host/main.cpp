// ridgeplay: the desktop host. See platform/host/README.md.
#include <exception>
#include <optional>
#include <iostream>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "host/HeadlessHost.h"
#include "host/HostCommandLine.h"
#include "host/TestPatternApp.h"
#include "host/WindowHost.h"

int main(int argc, char** argv) {
  rp::HostCommandLine commandLine;
  std::optional<rp::HostOptions> options = commandLine.parse(argc, argv, std::cout, std::cerr);
  if (!options) return commandLine.exitCode();

  try {
    rp::FileUtils::shared().setRootDirectory(options->root);
    rp::TestPatternApp app;
    if (options->headless) {
      rp::HeadlessHost(*options).run(app);
    } else {
      rp::WindowHost(*options).run(app);
    }
  } catch (const std::exception& error) {
    rp::log("ridgeplay: %s", error.what());
    return 1;
  }
  return 0;
}
