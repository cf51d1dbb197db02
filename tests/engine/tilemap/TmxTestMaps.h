#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builders for the small inline maps of the tile map tests, and the encoders that make their layer
// data in each of Tiled's forms.
namespace rptest::tmx {

std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& tiles);
std::string base64(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& bytes, bool gzip);
std::vector<std::uint8_t> zstdCompress(const std::vector<std::uint8_t>& bytes);

// A map of `width` x `height` tiles of 16 pixels with one embedded tileset of four tiles (GIDs 1 to 4,
// the second with the property "kind" = "spike") and `body` after it.
std::string mapXml(const std::string& body, int width = 2, int height = 2, const std::string& mapAttributes = "");
// A <layer> named "ground" of the given size whose <data> has `dataAttributes` and holds `data`.
std::string layerXml(const std::string& dataAttributes, const std::string& data, int width = 2, int height = 2);

}  // namespace rptest::tmx
