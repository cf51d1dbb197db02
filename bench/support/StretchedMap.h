#pragma once

#include <string>

namespace rpbench {

// Writes to `output` the CSV-encoded TMX map `source` made `times` times as long: every tile layer
// repeats its columns, every object but the player is repeated one map length further on each
// time, and tilesets and images are named by absolute paths, so the copy loads from anywhere.
// Throws std::runtime_error when the map cannot be read or uses another encoding.
void writeStretchedMap(const std::string& source, int times, const std::string& output);

}  // namespace rpbench
