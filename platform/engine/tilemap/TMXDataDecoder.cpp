#include "engine/tilemap/TMXDataDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <memory>
#include <string>

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include "engine/tilemap/TMXDocument.h"

namespace rp {
namespace {

constexpr std::uint8_t kNotBase64 = 0xFF;
constexpr std::uint8_t kBase64Blank = 0xFE;
constexpr std::uint8_t kBase64Padding = 0xFD;

constexpr std::array<std::uint8_t, 256> makeBase64Table() {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table) entry = kNotBase64;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
  for (char blank : {' ', '\t', '\n', '\r'}) table[static_cast<unsigned char>(blank)] = kBase64Blank;
  table['='] = kBase64Padding;
  return table;
}

constexpr std::array<std::uint8_t, 256> kBase64Table = makeBase64Table();

std::string plural(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::uint32_t littleEndian(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Decoder {
 public:
  Decoder(const TMXDocument& document, const pugi::xml_node& data, std::size_t tileCount, const std::string& layer)
      : document_(document), data_(data), tileCount_(tileCount), layer_(layer) {}

  TMXDataDecoder::Tiles run() {
    std::string_view encoding = data_.attribute("encoding").value();
    std::string_view compression = data_.attribute("compression").value();
    if (data_.child("chunk")) fail("data in chunks belongs to infinite maps, which are not supported");
    if (!compression.empty() && encoding != "base64") {
      fail("compression '" + std::string(compression) + "' needs base64 encoding");
    }
    if (encoding.empty()) return fromTileElements();
    if (encoding == "csv") return fromCsv(data_.text().get());
    if (encoding != "base64") fail("unknown encoding '" + std::string(encoding) + "'");
    bool gzip = compression == "gzip";
    if (!compression.empty() && !gzip && compression != "zlib" && compression != "zstd") {
      fail("unknown compression '" + std::string(compression) + "'");
    }
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!TMXDataDecoder::decodeBase64(data_.text().get(), bytes, &reason)) fail("bad base64 data: " + reason);
    TMXDataDecoder::Tiles tiles(tileCount_);
    if (compression.empty()) {
      if (bytes.size() != tileCount_ * 4) fail(byteCountMessage(bytes.size()));
      for (std::size_t i = 0; i < tileCount_; ++i) tiles[i] = littleEndian(&bytes[i * 4]);
      return tiles;
    }
    // Decompressing straight into the tiles spares a buffer; on a big-endian machine the GIDs are
    // then put in host order where they lie.
    auto* raw = reinterpret_cast<std::uint8_t*>(tiles.data());
    if (compression == "zstd") {
      zstdInto(bytes, raw);
    } else {
      inflateInto(bytes, raw, gzip);
    }
    if constexpr (std::endian::native != std::endian::little) {
      for (std::uint32_t& tile : tiles) tile = littleEndian(reinterpret_cast<const std::uint8_t*>(&tile));
    }
    return tiles;
  }

 private:
  [[noreturn]] void fail(const std::string& message) const { document_.fail(data_, layer_ + ": " + message); }

  std::string tileCountMessage(std::size_t count) const {
    return "data has " + plural(count, "tile") + ", expected " + std::to_string(tileCount_);
  }
  std::string byteCountMessage(std::size_t count) const {
    return "data has " + plural(count, "byte") + ", expected " + std::to_string(tileCount_ * 4) + " (" +
           plural(tileCount_, "tile") + ")";
  }
  std::string longerMessage() const { return "data is longer than the layer's " + plural(tileCount_, "tile"); }

  // The elements already sit in the document, so collecting them as they come allocates no more
  // than the file itself did.
  TMXDataDecoder::Tiles fromTileElements() const {
    TMXDataDecoder::Tiles tiles;
    std::size_t count = 0;
    for (pugi::xml_node tile = data_.child("tile"); tile; tile = tile.next_sibling("tile"), ++count) {
      if (count < tileCount_) tiles.push_back(document_.readUnsigned(tile, "gid", 0));
    }
    if (count != tileCount_) fail(tileCountMessage(count));
    return tiles;
  }

  TMXDataDecoder::Tiles fromCsv(std::string_view text) const {
    // Every value but the last takes at least two characters with its comma, which bounds what a
    // short text can make us allocate whatever the layer claims; a text of the layer's length
    // always fits.
    TMXDataDecoder::Tiles tiles(std::min(tileCount_, text.size() / 2 + 1));
    std::size_t count = 0;
    const char* position = text.data();
    const char* end = position + text.size();
    auto skipBlanks = [&] {
      while (position != end && isBlank(*position)) ++position;
    };
    skipBlanks();
    while (position != end || count != 0) {
      // Most cells are empty or of a small GID: "0," takes no call at all.
      if (end - position >= 3 && static_cast<unsigned>(position[0] - '0') < 10 && position[1] == ',' &&
          static_cast<unsigned>(position[2] - '0') < 10) {
        if (count < tiles.size()) tiles[count] = static_cast<std::uint32_t>(position[0] - '0');
        ++count;
        position += 2;
        continue;
      }
      const char* start = position;
      std::uint32_t value = 0;
      // Digits only: from_chars takes no sign for an unsigned number and refuses what overflows it.
      const auto [stop, error] = std::from_chars(position, end, value);
      position = stop;
      if (error != std::errc() || (position != end && *position != ',' && !isBlank(*position))) {
        const char* last = start;
        while (last != end && *last != ',' && !isBlank(*last)) ++last;
        std::string token(start, static_cast<std::size_t>(std::min<std::ptrdiff_t>(last - start, 32)));
        fail("csv value " + std::to_string(count + 1) + " '" + token + "' is not a tile number");
      }
      if (count < tiles.size()) tiles[count] = value;
      ++count;
      // Tiled writes "1,2,3": a comma right before the next digit needs no look at blanks.
      if (end - position >= 2 && position[0] == ',' && static_cast<unsigned>(position[1] - '0') < 10) {
        ++position;
        continue;
      }
      skipBlanks();
      if (position == end) break;
      if (*position != ',') fail("csv value " + std::to_string(count + 1) + " is not separated by a comma");
      ++position;
      skipBlanks();
    }
    if (count != tileCount_) fail(tileCountMessage(count));
    return tiles;
  }

  // Fills exactly tileCount_ * 4 bytes at `output`.
  void inflateInto(const std::vector<std::uint8_t>& input, std::uint8_t* output, bool gzip) const {
    const std::size_t size = tileCount_ * 4;
    const char* format = gzip ? "gzip" : "zlib";
    z_stream stream{};
    // 15 is the largest window; adding 16 accepts the gzip wrapper and nothing else.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) fail(std::string("cannot start ") + format + " decoding");
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, inflateEnd);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output;
    stream.avail_out = static_cast<uInt>(size);
    int status = inflate(&stream, Z_FINISH);
    if (status != Z_STREAM_END && stream.avail_out == 0 && (status == Z_OK || status == Z_BUF_ERROR)) {
      // The layer is full but the stream goes on: one more byte tells a longer layer from a stream
      // whose end marker simply has not been read yet.
      std::uint8_t extra = 0;
      stream.next_out = &extra;
      stream.avail_out = 1;
      status = inflate(&stream, Z_FINISH);
      if (stream.avail_out == 0) fail(longerMessage());
    }
    if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
      fail(std::string(format) + " data is corrupt (" + (stream.msg ? stream.msg : "bad stream") + ")");
    }
    if (status == Z_MEM_ERROR) fail(std::string("out of memory decoding ") + format + " data");
    if (status != Z_STREAM_END) fail(std::string(format) + " data ends before its stream does");
    if (stream.avail_in != 0) fail(std::string(format) + " data goes on after the end of its stream");
    std::size_t produced = size - stream.avail_out;
    if (produced != size) fail(byteCountMessage(produced));
  }

  // In one call straight into the layer: the output's size bounds the work and the memory (a
  // one-shot decode keeps no window of its own), and a frame that would run longer stops with
  // dstSize_tooSmall instead of filling more.
  void zstdInto(const std::vector<std::uint8_t>& input, std::uint8_t* output) const {
    const std::size_t produced = ZSTD_decompress(output, tileCount_ * 4, input.data(), input.size());
    if (ZSTD_isError(produced)) {
      switch (ZSTD_getErrorCode(produced)) {
        case ZSTD_error_dstSize_tooSmall: fail(longerMessage());
        case ZSTD_error_srcSize_wrong: fail("zstd data ends before its frame does");
        default: fail(std::string("zstd data is corrupt (") + ZSTD_getErrorName(produced) + ")");
      }
    }
    if (produced != tileCount_ * 4) fail(byteCountMessage(produced));
  }

  const TMXDocument& document_;
  const pugi::xml_node& data_;
  std::size_t tileCount_;
  const std::string& layer_;
};

}  // namespace

TMXDataDecoder::Tiles TMXDataDecoder::decode(const TMXDocument& document, const pugi::xml_node& data,
                                             std::size_t tileCount, const std::string& layer) {
  return Decoder(document, data, tileCount, layer).run();
}

bool TMXDataDecoder::decodeBase64(std::string_view text, std::vector<std::uint8_t>& bytes, std::string* reason) {
  bytes.resize(text.size() / 4 * 3 + 3);
  std::uint8_t* out = bytes.data();
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t size = text.size();
  std::uint32_t buffer = 0;
  int held = 0;
  std::size_t padding = 0;
  std::size_t i = 0;
  while (i < size) {
    if (held == 0 && padding == 0) {
      // Tiled writes one unbroken run of symbols, so whole groups of four take the fast path and
      // only blanks, padding and faults go through the careful one below.
      for (; i + 4 <= size; i += 4) {
        std::uint8_t a = kBase64Table[in[i]];
        std::uint8_t b = kBase64Table[in[i + 1]];
        std::uint8_t c = kBase64Table[in[i + 2]];
        std::uint8_t d = kBase64Table[in[i + 3]];
        if ((a | b | c | d) >= 64) break;
        std::uint32_t group = std::uint32_t{a} << 18 | std::uint32_t{b} << 12 | std::uint32_t{c} << 6 | d;
        *out++ = static_cast<std::uint8_t>(group >> 16);
        *out++ = static_cast<std::uint8_t>(group >> 8);
        *out++ = static_cast<std::uint8_t>(group);
      }
      if (i == size) break;
    }
    unsigned char c = in[i];
    std::uint8_t value = kBase64Table[c];
    if (value == kBase64Blank) {
      ++i;
      continue;
    }
    if (value == kBase64Padding) {
      ++padding;
      ++i;
      continue;
    }
    if (value == kNotBase64 || padding != 0) {
      if (reason) {
        *reason = padding != 0 ? "text after the '=' padding at offset " + std::to_string(i)
                               : "unexpected character '" + std::string(1, static_cast<char>(c)) + "' at offset " +
                                     std::to_string(i);
      }
      return false;
    }
    buffer = buffer << 6 | value;
    if (++held == 4) {
      *out++ = static_cast<std::uint8_t>(buffer >> 16);
      *out++ = static_cast<std::uint8_t>(buffer >> 8);
      *out++ = static_cast<std::uint8_t>(buffer);
      buffer = 0;
      held = 0;
    }
    ++i;
  }
  // A lone sixth of a byte cannot come from any input, and padding must fill the last quantum.
  if (held == 1 || (padding != 0 && (held == 0 || held + padding != 4))) {
    if (reason) *reason = "the text does not end on a whole base64 group";
    return false;
  }
  if (held == 2) {
    *out++ = static_cast<std::uint8_t>(buffer >> 4);
  } else if (held == 3) {
    *out++ = static_cast<std::uint8_t>(buffer >> 10);
    *out++ = static_cast<std::uint8_t>(buffer >> 2);
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return true;
}

}  // namespace rp
