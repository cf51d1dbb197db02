#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/sprites/ImageCodecs.h"

namespace rp {
namespace {

// zlib cannot expand its input much more than a thousandfold, so a file too short to hold the rows
// its header announces is truncated. Saying so before allocating keeps a forged header from making
// us reserve and fill the memory of a huge image.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// Ancillary chunks (text, ICC profiles) are never needed; this caps what one may cost.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{8} << 20;

// Everything the libpng callbacks touch. libpng reports errors by longjmp, so nothing with a
// destructor may live in a frame it jumps over: the callbacks only write into fixed buffers here.
struct PngState {
  std::string_view input;
  std::size_t position = 0;
  bool truncated = false;
  bool outOfMemory = false;
  std::string* output = nullptr;
  char message[200] = {};
};

PngState& stateOf(png_structp png) { return *static_cast<PngState*>(png_get_error_ptr(png)); }

[[noreturn]] void onError(png_structp png, png_const_charp message) {
  PngState& state = stateOf(png);
  if (state.message[0] == '\0') std::snprintf(state.message, sizeof state.message, "%s", message);
  png_longjmp(png, 1);
}

// libpng warns about harmless oddities (unknown chunks, benign CRC slips in ancillary data); the
// image is still good, and fuzzed input would otherwise flood the log.
void onWarning(png_structp, png_const_charp) {}

void readInput(png_structp png, png_bytep target, png_size_t length) {
  PngState& state = stateOf(png);
  if (state.input.size() - state.position < length) {
    state.truncated = true;
    png_error(png, "truncated");
  }
  std::memcpy(target, state.input.data() + state.position, length);
  state.position += length;
}

void writeOutput(png_structp png, png_bytep bytes, png_size_t length) {
  PngState& state = stateOf(png);
  try {
    state.output->append(reinterpret_cast<const char*>(bytes), length);
  } catch (const std::bad_alloc&) {
    state.outOfMemory = true;
  }
  // Raised outside the handler: a longjmp must not leave a catch block.
  if (state.outOfMemory) png_error(png, "out of memory");
}

void flushOutput(png_structp) {}

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_size_t rowBytes = 0;
};

// Reads up to the first image data and sets up the conversion to RGBA8. Returns false on a libpng
// error (message in the state) or when the image must not be allocated (`sizeError` set).
bool readHeader(png_structp png, png_infop info, Header& header, std::string& sizeError) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  header.width = png_get_image_width(png, info);
  header.height = png_get_image_height(png, info);
  if (!checkImageSize(header.width, header.height, sizeError)) return false;
  std::uint64_t storedBytes = std::uint64_t{header.height} * (png_get_rowbytes(png, info) + 1);
  if (stateOf(png).input.size() * kMaxDeflateRatio < storedBytes) {
    stateOf(png).truncated = true;
    return false;
  }

  int colorType = png_get_color_type(png, info);
  int bitDepth = png_get_bit_depth(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header.rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool readRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // The chunks after the pixels up to IEND are read too, so a file cut short after its last row
  // still counts as truncated.
  png_read_end(png, nullptr);
  return true;
}

bool writeImage(png_structp png, png_infop info, int width, int height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

std::string failureText(const PngState& state) {
  if (state.truncated) return "truncated PNG";
  if (state.outOfMemory) return "out of memory";
  return std::string("broken PNG (") + state.message + ")";
}

}  // namespace

bool decodePng(std::string_view data, DecodedPixels& out, std::string& error) {
  PngState state;
  state.input = data;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  struct Guard {
    png_structp& png;
    png_infop& info;
    ~Guard() { png_destroy_read_struct(&png, &info, nullptr); }
  } guard{png, info};

  // Our own limits are stricter than libpng's and give a clearer message, so libpng's are lifted.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_read_fn(png, &state, readInput);

  Header header;
  std::string sizeError;
  if (!readHeader(png, info, header, sizeError)) {
    error = sizeError.empty() ? failureText(state) : sizeError;
    return false;
  }
  if (header.rowBytes != std::size_t{header.width} * 4) {
    error = "broken PNG (unexpected pixel layout)";
    return false;
  }
  std::vector<std::uint8_t> pixels;
  std::vector<png_bytep> rows;
  try {
    pixels.resize(header.rowBytes * header.height);
    rows.resize(header.height);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = pixels.data() + y * header.rowBytes;
  if (!readRows(png, rows.data())) {
    error = failureText(state);
    return false;
  }
  out.width = static_cast<int>(header.width);
  out.height = static_cast<int>(header.height);
  out.rgba = std::move(pixels);
  return true;
}

bool encodePng(int width, int height, const std::uint8_t* rgba, std::string& out, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "cannot write an empty image";
    return false;
  }
  PngState state;
  std::string encoded;
  state.output = &encoded;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  struct Guard {
    png_structp& png;
    png_infop& info;
    ~Guard() { png_destroy_write_struct(&png, &info); }
  } guard{png, info};
  png_set_write_fn(png, &state, writeOutput, flushOutput);

  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // libpng's row type is not const, but writing only reads the rows.
    rows[y] = const_cast<png_bytep>(rgba + std::size_t(y) * width * 4);
  }
  if (!writeImage(png, info, width, height, rows.data())) {
    error = state.outOfMemory ? "out of memory" : std::string("cannot encode PNG (") + state.message + ")";
    return false;
  }
  out = std::move(encoded);
  return true;
}

}  // namespace rp
