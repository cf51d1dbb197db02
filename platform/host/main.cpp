// ridgeplay: the desktop host. See platform/host/README.md.
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "Game/LevelLayer.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Director.h"
#include "host/DemoScene.h"
#include "host/GameHostApp.h"
#include "host/HeadlessHost.h"
#include "host/HostCommandLine.h"
#include "host/InputRecorder.h"
#include "host/LevelMenuHostApp.h"
#include "host/SceneHostApp.h"
#include "host/TestPatternApp.h"
#include "host/WindowHost.h"
#include "kit/KITApp.h"

namespace {

std::unique_ptr<rp::HostApp> makeApp(const rp::HostOptions& options) {
  if (options.testPattern) return std::make_unique<rp::TestPatternApp>();
  if (options.demo) {
    rp::Director* director = rp::Director::shared();
    director->setDesignResolutionSize(rp::DemoScene::kDesignSize.width, rp::DemoScene::kDesignSize.height,
                                      rp::ResolutionPolicy::kShowAll);
    director->runWithScene(rp::DemoScene::create());
    return std::make_unique<rp::SceneHostApp>();
  }
  if (!options.map.empty()) return std::make_unique<rp::GameHostApp>(options.map, options.watch);
  // Headless runs and recordings play one level from start to end; a player picks levels from the
  // menu.
  if (!options.headless && options.recordFile.empty()) return std::make_unique<rp::LevelMenuHostApp>(options.level);
  if (options.level > 0) LevelLayer::setCurrentLevel(options.level);
  return std::make_unique<rp::GameHostApp>();
}

// The game's application object ends the audio and purges the profiles on its way out; the reset
// director drains what the last frame left in the autorelease pool.
void shutDown() {
  rp::Director::shared()->reset();
  delete KITApp::sharedApp();
}

// What a replay of the recording needs on its command line besides --input.
std::string recordingHeader(const rp::HostOptions& options) {
  std::string header = "ridgeplay recording, replay with --headless";
  if (!options.map.empty()) {
    header += " --map " + options.map;
  } else if (options.level > 0) {
    header += " --level " + std::to_string(options.level);
  }
  return header + " --seed " + std::to_string(options.seed);
}

}  // namespace

int main(int argc, char** argv) {
  rp::HostCommandLine commandLine;
  std::optional<rp::HostOptions> options = commandLine.parse(argc, argv, std::cout, std::cerr);
  if (!options) return commandLine.exitCode();

  try {
    rp::FileUtils::shared().setRootDirectory(options->root);
    rp::SettingsStore::shared().setDataDirectory(options->dataDir);
    std::unique_ptr<rp::HostApp> app = makeApp(*options);
    std::optional<rp::InputRecorder> recorder;
    if (!options->recordFile.empty()) recorder.emplace(*app, options->recordFile, recordingHeader(*options));
    rp::HostApp& played = recorder ? static_cast<rp::HostApp&>(*recorder) : *app;
    if (options->headless) {
      rp::HeadlessHost(*options).run(played);
    } else {
      rp::WindowHost(*options).run(played);
    }
  } catch (const std::exception& error) {
    rp::log("ridgeplay: %s", error.what());
    shutDown();
    return 1;
  }
  shutDown();
  return 0;
}
