// ridgeplay: the desktop host. See platform/host/README.md.
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "host/DemoScene.h"
#include "host/HeadlessHost.h"
#include "host/HostCommandLine.h"
#include "host/SceneHostApp.h"
#include "host/TestPatternApp.h"
#include "host/WindowHost.h"

int main(int argc, char** argv) {
  rp::HostCommandLine commandLine;
  std::optional<rp::HostOptions> options = commandLine.parse(argc, argv, std::cout, std::cerr);
  if (!options) return commandLine.exitCode();

  try {
    rp::FileUtils::shared().setRootDirectory(options->root);
    rp::Director* director = rp::Director::shared();
    if (options->demo) {
      director->setDesignResolutionSize(rp::DemoScene::kDesignSize.width, rp::DemoScene::kDesignSize.height,
                                        rp::ResolutionPolicy::kShowAll);
      director->runWithScene(rp::DemoScene::create());
    }
    std::unique_ptr<rp::HostApp> app;
    if (director->getRunningScene()) {
      app = std::make_unique<rp::SceneHostApp>();
    } else {
      app = std::make_unique<rp::TestPatternApp>();
    }
    if (options->headless) {
      rp::HeadlessHost(*options).run(*app);
    } else {
      rp::WindowHost(*options).run(*app);
    }
    director->reset();
  } catch (const std::exception& error) {
    rp::log("ridgeplay: %s", error.what());
    return 1;
  }
  return 0;
}
