#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The encoders of Tiled's layer data forms (little-endian GIDs, base64, zlib or gzip, zstd), for the
// tests and the benchmark that write maps in every encoding.
namespace rptest::tmx {

std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& tiles);
std::string base64(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& bytes, bool gzip);
std::vector<std::uint8_t> zstdCompress(const std::vector<std::uint8_t>& bytes);

}  // namespace rptest::tmx
