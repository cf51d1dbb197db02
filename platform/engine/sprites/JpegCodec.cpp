#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <new>

#include "engine/sprites/Image.h"
#include "engine/sprites/ImageCodecs.h"

namespace rp {
namespace {

// A progressive file may repeat scans without end, each one a full pass over the coefficients;
// real encoders write about ten.
constexpr int kMaxScans = 1000;
// Progressive decoding keeps every coefficient in memory, more than the pixels themselves.
constexpr long kMaxDecoderMemory = static_cast<long>(2 * Image::kMaxPixelBytes);

// libjpeg reports errors through its error manager, which jumps back here. Nothing with a destructor
// may live in a frame it jumps over, so the message goes into a fixed buffer.
struct JpegErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;
};

JpegErrors& errorsOf(j_common_ptr info) { return *reinterpret_cast<JpegErrors*>(info->err); }

[[noreturn]] void onError(j_common_ptr info) {
  JpegErrors& errors = errorsOf(info);
  (*info->err->format_message)(info, errors.message);
  std::longjmp(errors.jump, 1);
}

// libjpeg calls warnings what are really corrupt or missing data (a bad Huffman code, data ending
// early) and goes on with made-up pixels; a broken file is refused instead. Trace messages pass.
void onMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  JpegErrors& errors = errorsOf(info);
  errors.truncated = info->err->msg_code == JWRN_JPEG_EOF;
  (*info->err->format_message)(info, errors.message);
  std::longjmp(errors.jump, 1);
}

void onProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxScans) {
    JpegErrors& errors = errorsOf(info);
    std::snprintf(errors.message, sizeof errors.message, "more than %d scans", kMaxScans);
    std::longjmp(errors.jump, 1);
  }
}

bool createDecompressor(jpeg_decompress_struct& info, JpegErrors& errors) {
  if (setjmp(errors.jump)) return false;
  jpeg_create_decompress(&info);
  return true;
}

bool readHeader(jpeg_decompress_struct& info, JpegErrors& errors, std::string_view data) {
  if (setjmp(errors.jump)) return false;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    std::snprintf(errors.message, sizeof errors.message, "no image in the file");
    return false;
  }
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    std::snprintf(errors.message, sizeof errors.message, "CMYK images are not supported");
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_calc_output_dimensions(&info);
  return true;
}

bool readPixels(jpeg_decompress_struct& info, JpegErrors& errors, std::uint8_t* pixels) {
  if (setjmp(errors.jump)) return false;
  jpeg_start_decompress(&info);
  if (info.output_components != 4) {
    std::snprintf(errors.message, sizeof errors.message, "unexpected pixel layout");
    return false;
  }
  const std::size_t rowBytes = std::size_t{info.output_width} * 4;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + std::size_t{info.output_scanline} * rowBytes;
    jpeg_read_scanlines(&info, &row, 1);
  }
  // Reads on to the end marker, so a file cut short after its last row still counts as truncated.
  jpeg_finish_decompress(&info);
  return true;
}

std::string failureText(const JpegErrors& errors) {
  if (errors.truncated) return "truncated JPEG";
  return std::string("broken JPEG (") + errors.message + ")";
}

}  // namespace

bool decodeJpeg(std::string_view data, DecodedPixels& out, std::string& error) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = onMessage;
  if (!createDecompressor(info, errors)) {
    error = failureText(errors);
    return false;
  }
  struct Guard {
    jpeg_decompress_struct& info;
    ~Guard() { jpeg_destroy_decompress(&info); }
  } guard{info};
  info.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = onProgress;
  info.progress = &progress;

  if (!readHeader(info, errors, data)) {
    error = failureText(errors);
    return false;
  }
  if (!checkImageSize(info.output_width, info.output_height, error)) return false;
  std::vector<std::uint8_t> pixels;
  try {
    pixels.resize(std::size_t{info.output_width} * info.output_height * 4);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  if (!readPixels(info, errors, pixels.data())) {
    error = failureText(errors);
    return false;
  }
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.rgba = std::move(pixels);
  return true;
}

}  // namespace rp
