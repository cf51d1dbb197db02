#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/TmxEncoding.h"

// Builders for the small inline maps of the tile map tests; the layer-data encoders are in
// support/TmxEncoding.h.
namespace rptest::tmx {

// A map of `width` x `height` tiles of 16 pixels with one embedded tileset of four tiles (GIDs 1 to 4,
// the second with the property "kind" = "spike") and `body` after it.
std::string mapXml(const std::string& body, int width = 2, int height = 2, const std::string& mapAttributes = "");
// A <layer> named "ground" of the given size whose <data> has `dataAttributes` and holds `data`.
std::string layerXml(const std::string& dataAttributes, const std::string& data, int width = 2, int height = 2);

}  // namespace rptest::tmx
