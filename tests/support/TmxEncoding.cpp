/*
 * Turns a list of tile numbers into the bytes and text of a map's layer data. The steps chain:
 * littleEndian makes the bytes, zlibCompress or zstdCompress may shrink them, and base64 makes the
 * text. A failing compressor throws, so a test cannot go on with half a layer.
 */
#include "support/TmxEncoding.h"

#include <stdexcept>

#include <zlib.h>
#include <zstd.h>

namespace rptest::tmx {

std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& tiles) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t tile : tiles) {
    // Lowest byte first whatever the host's byte order: 258 becomes 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(tile >> shift));
  }
  return bytes;
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes make 24 bits, read as four 6-bit digits. A lone last byte 1 gives the digits 0
    // and 16, then padding: "AQ==".
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (i + 1 < bytes.size()) group |= std::uint32_t{bytes[i + 1]} << 8;
    if (i + 2 < bytes.size()) group |= bytes[i + 2];
    text += alphabet[group >> 18 & 63];
    text += alphabet[group >> 12 & 63];
    text += i + 1 < bytes.size() ? alphabet[group >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
  }
  return text;
}

std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& bytes, bool gzip) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // Room for the worst case lets a single deflate call with Z_FINISH reach the end of the stream.
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

std::vector<std::uint8_t> zstdCompress(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out(ZSTD_compressBound(bytes.size()));
  // Returns either the size or an error code in the same number, so it is tested before the
  // resize.
  std::size_t size = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3);
  if (ZSTD_isError(size)) throw std::runtime_error("ZSTD_compress failed");
  out.resize(size);
  return out;
}

}  // namespace rptest::tmx
