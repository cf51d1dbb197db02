#include "Game/GameEngine.h"

#include <utility>

#include "engine/io/FileUtils.h"
#include "kit/KITSupport.h"

rp::Size GameEngine::kTargetScreenSize{480, 320};
rp::Size GameEngine::kResolutionScale{1, 1};
float GameEngine::kPixelsPerMeter = 32;

void GameEngine::setResourceDir() { rp::FileUtils::shared().setResourceDirectory("art"); }

std::string GameEngine::filenameFromPath(std::string path) { return KITFilenameFromPath(std::move(path)); }
