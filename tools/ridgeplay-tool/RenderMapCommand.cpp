// ridgeplay-tool render-map FILE OUT.png: draws every visible tile layer of a map at 1:1 into a PNG
// of the map's pixel size, through the game's own renderer in a headless GL context, so that tile
// drawing can be checked against Tiled's tmxrasterizer. Textures are sampled nearest, as the game
// samples tiles. As tmxrasterizer does, the background stays transparent and what is drawn keeps
// its coverage, layer opacity included, as the PNG's alpha.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Image.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "render/EglHeadlessContext.h"
#include "render/GLHelpers.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"

namespace rptool {
namespace {

// The renderer blends premultiplied colours; a PNG holds its colours apart from their alpha.
std::vector<std::uint8_t> straightAlpha(std::vector<std::uint8_t> pixels) {
  for (std::size_t at = 0; at + 3 < pixels.size(); at += 4) {
    const unsigned alpha = pixels[at + 3];
    if (alpha == 0 || alpha == 255) continue;
    for (std::size_t channel = at; channel < at + 3; ++channel) {
      pixels[channel] = static_cast<std::uint8_t>(std::min(255u, (pixels[channel] * 255u + alpha / 2) / alpha));
    }
  }
  return pixels;
}

// Returns the message of what went wrong, or nothing.
std::string renderMap(const std::string& file, const std::string& out) {
  rp::EglHeadlessContext context;
  std::string error;
  // Read as given rather than through the resource directory, so that messages name the file as typed.
  rp::RefPtr<rp::TMXMapInfo> mapInfo = rp::TMXMapInfo::createFromFile(file, &error);
  if (!mapInfo) return error;
  rp::RefPtr<rp::TMXTiledMap> map = rp::TMXTiledMap::createWithMapInfo(mapInfo.get(), &error);
  rp::AutoreleasePool::shared().drain();
  if (!map) return error;

  const rp::Size size = map->getContentSize();
  const int limit = rp::maxTextureSize();
  if (size.width > static_cast<float>(limit) || size.height > static_cast<float>(limit)) {
    return file + ": the map is " + std::to_string(static_cast<long long>(size.width)) + " x " +
           std::to_string(static_cast<long long>(size.height)) + " pixels, larger than the " + std::to_string(limit) +
           " x " + std::to_string(limit) + " this GL can render into";
  }
  const rp::PixelSize pixels{static_cast<int>(size.width), static_cast<int>(size.height)};
  if (pixels.width == 0 || pixels.height == 0) return file + ": the map has no pixels to draw";

  rp::RenderTarget target(pixels);
  target.bind();
  rp::Renderer renderer;
  renderer.setClearColor({0, 0, 0, 0});
  // The director's projection fits a design screen; one unit per pixel over the map is wanted here.
  renderer.buildDrawList(map.get());
  renderer.submitDrawList(pixels, rp::Rect(0, 0, size.width, size.height),
                          rp::orthographicMatrix(0, size.width, 0, size.height, -1, 1));
  if (!rp::checkGLError("render-map")) return file + ": GL reported an error while drawing";
  rp::Image image(pixels.width, pixels.height, straightAlpha(target.readPixels()));
  if (!image.savePNG(out, &error)) return error;
  return {};
}

void run(const std::string& file, const std::string& out) {
  std::string error;
  try {
    error = renderMap(file, out);
  } catch (const std::exception& failure) {
    error = file + ": " + failure.what();
  }
  if (!error.empty()) std::cerr << error << "\n";
  ToolCommand::exitStatus() = error.empty() ? 0 : 1;
}

const ToolCommand registration([](CLI::App& app) {
  auto file = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  CLI::App* command =
      app.add_subcommand("render-map", "Draw every visible tile layer of a TMX map at 1:1 into a PNG of its pixel size.");
  command->add_option("FILE", *file, "the .tmx file")->required();
  command->add_option("OUT", *out, "the .png to write")->required();
  command->callback([file, out] { run(*file, *out); });
});

}  // namespace
}  // namespace rptool
