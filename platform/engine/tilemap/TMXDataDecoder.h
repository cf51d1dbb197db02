#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/DefaultInitAllocator.h"

namespace rp {

class TMXDocument;

// Turns the <data> element of a tile layer into raw GIDs (flip flags included), in every form Tiled
// writes: <tile> elements, CSV, and base64 of the little-endian GIDs, raw or compressed with zlib,
// gzip or zstd. The layer's size is known before the data is read, so nothing is ever inflated past
// it: output that would run longer is an error, not a reallocation.
class TMXDataDecoder {
 public:
  // Raw GIDs, row by row; the decoders write every element, so none is zeroed first.
  using Tiles = std::vector<std::uint32_t, DefaultInitAllocator<std::uint32_t>>;

  // Exactly `tileCount` tiles, row by row from the top; anything else fails through `document`
  // with `layer` ("layer 'ground'") in the message.
  static Tiles decode(const TMXDocument& document, const pugi::xml_node& data, std::size_t tileCount,
                      const std::string& layer);
  // Strict base64: the standard alphabet, whitespace anywhere, '=' padding only at the end (it may
  // be left out). Any other character fails with `reason` saying what and where.
  static bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& bytes, std::string* reason);
};

}  // namespace rp
