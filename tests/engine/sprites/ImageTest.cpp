/*
 * Checks how images are decoded, refused, premultiplied and written back as PNG. Known fixture
 * files are decoded from memory and compared pixel by pixel, exactly for PNG and within a
 * tolerance for JPEG. Damaged copies of the same fixtures must yield no image and an error that
 * begins with the source name given to decode. The writing tests run the other way: a small sample
 * goes through encodePNG or savePNG and must come back with the same bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/sprites/Image.h"
#include "support/TestSupport.h"

namespace {

using Rgba = std::array<int, 4>;

// Returns the raw bytes of a file in the sprites test data. They travel in a std::string, so they
// may contain zero bytes.
std::string fixture(const std::string& name) { return rptest::readText(rptest::testData("sprites/" + name)); }

// Widens the four channel bytes to int, so a failed comparison prints plain numbers. The
// coordinates must lie inside the image.
Rgba pixel(const rp::Image& image, int x, int y) {
  const std::uint8_t* p = image.pixelAt(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Walks row by row from y = 0, the order in which KnownImage lists its pixels, so both vectors can
// be compared directly.
std::vector<Rgba> allPixels(const rp::Image& image) {
  std::vector<Rgba> pixels;
  for (int y = 0; y < image.getHeight(); ++y) {
    for (int x = 0; x < image.getWidth(); ++x) pixels.push_back(pixel(image, x, y));
  }
  return pixels;
}

// Pixels as make_fixtures.py writes them, row by row.
struct KnownImage {
  // Serves as fixture name, as source name for decode and, up to the first dot, as test name. That
  // stem must therefore be unique and hold nothing but letters, digits and underscores.
  const char* file;
  int width;
  int height;
  std::vector<Rgba> pixels;
};

// Expected values are straight RGBA, so the blue pixel with alpha 0 in rgba.png keeps its 255. The
// four grey levels of gray.png are 255 / 3 = 85 apart, and images without transparency get alpha
// 255.
const KnownImage kKnownImages[] = {
    {"rgba.png", 4, 2,
     {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40},
      {255, 255, 255, 255}, {0, 0, 0, 255}, {128, 64, 32, 200}, {1, 2, 3, 4}}},
    // Two-bit palette with per-index alpha 255, 128, 0 and a fourth index without tRNS entry.
    {"palette.png", 4, 2,
     {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {255, 255, 255, 255},
      {255, 255, 255, 255}, {0, 0, 255, 0}, {0, 255, 0, 128}, {255, 0, 0, 255}}},
    {"gray.png", 4, 2,
     {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255},
      {255, 255, 255, 255}, {170, 170, 170, 255}, {85, 85, 85, 255}, {0, 0, 0, 255}}},
    {"gray16.png", 4, 1, {{0, 0, 0, 255}, {64, 64, 64, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}}},
    {"gray_alpha.png", 2, 1, {{100, 100, 100, 50}, {200, 200, 200, 255}}},
    {"bits.png", 8, 1,
     {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255},
      {255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
};

class ImagePngPixels : public testing::TestWithParam<KnownImage> {};

// Compares the whole pixel list. Multiplying by alpha on decoding would turn {0, 255, 0, 128} into
// {0, 128, 0, 128} and fail here.
TEST_P(ImagePngPixels, ArriveAsStraightRgba8) {
  const KnownImage& known = GetParam();
  std::string error;
  std::optional<rp::Image> image = rp::Image::decode(fixture(known.file), known.file, &error);
  // Has to stop the test on failure, because the lines below dereference the optional.
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->getWidth(), known.width);
  EXPECT_EQ(image->getHeight(), known.height);
  EXPECT_EQ(allPixels(*image), known.pixels);
  EXPECT_FALSE(image->isPremultiplied());
}

// Cuts the name at the dot, as GoogleTest does not accept dots in test names: "gray_alpha.png"
// becomes "gray_alpha".
INSTANTIATE_TEST_SUITE_P(Formats, ImagePngPixels, testing::ValuesIn(kKnownImages),
                         [](const auto& info) { return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')); });

// Red encodes the column and green the row, so no two pixels are alike and one that lands in the
// wrong place is noticed. PNG interlacing works in 8 x 8 tiles; at 9 x 9 the last row and column
// fall into partly filled ones.
TEST(Image, InterlacedPngGivesEveryPassInPlace) {
  std::string error;
  std::optional<rp::Image> image = rp::Image::decode(fixture("interlaced.png"), "interlaced.png", &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->getWidth(), 9);
  ASSERT_EQ(image->getHeight(), 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      // For example (3, 5) must be {60, 100, 80, 255}. The largest value is 8 * 20 = 160, so no
      // channel overflows a byte.
      EXPECT_EQ(pixel(*image, x, y), (Rgba{x * 20, y * 20, (x + y) * 10, 255})) << x << "," << y;
    }
  }
}

// Compares channel by channel and allows a difference equal to the tolerance. JPEG is lossy, so
// exact values cannot be expected.
void expectNear(const Rgba& actual, const Rgba& expected, int tolerance) {
  for (int c = 0; c < 4; ++c) EXPECT_LE(std::abs(actual[c] - expected[c]), tolerance) << "channel " << c;
}

class ImageJpegPixels : public testing::TestWithParam<const char*> {};

// The baseline and the progressive file must both give the same four coloured 8 x 8 quadrants.
TEST_P(ImageJpegPixels, ApproximateTheQuadrantsOpaque) {
  std::string error;
  std::optional<rp::Image> image = rp::Image::decode(fixture(GetParam()), GetParam(), &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->getWidth(), 16);
  ASSERT_EQ(image->getHeight(), 16);
  // The sample points 4 and 12 lie in the middle of the quadrants, away from the borders where
  // compression mixes neighbouring colours.
  expectNear(pixel(*image, 4, 4), {255, 0, 0, 255}, 8);
  expectNear(pixel(*image, 12, 4), {0, 255, 0, 255}, 8);
  expectNear(pixel(*image, 4, 12), {0, 0, 255, 255}, 8);
  expectNear(pixel(*image, 12, 12), {255, 255, 255, 255}, 8);
}

INSTANTIATE_TEST_SUITE_P(Baseline_and_progressive, ImageJpegPixels, testing::Values("quadrants.jpg", "progressive.jpg"));

// A JPEG with a single grey channel still has to arrive as four channels, with grey repeated in
// red, green and blue.
TEST(Image, GrayJpegBecomesOpaqueGrayRgba) {
  std::string error;
  std::optional<rp::Image> image = rp::Image::decode(fixture("gray.jpg"), "gray.jpg", &error);
  ASSERT_TRUE(image) << error;
  for (const Rgba& p : allPixels(*image)) expectNear(p, {100, 100, 100, 255}, 3);
}

// Unknown or empty data gives Unknown instead of an error. The last check decodes JPEG bytes under
// a .png name, which works because the name plays no part in choosing the decoder.
TEST(Image, DetectsTheFormatBySignatureOnly) {
  EXPECT_EQ(rp::Image::detectFormat(fixture("rgba.png")), rp::Image::Format::Png);
  EXPECT_EQ(rp::Image::detectFormat(fixture("gray.jpg")), rp::Image::Format::Jpeg);
  EXPECT_EQ(rp::Image::detectFormat("GIF89a"), rp::Image::Format::Unknown);
  EXPECT_EQ(rp::Image::detectFormat(""), rp::Image::Format::Unknown);
  std::optional<rp::Image> image = rp::Image::decode(fixture("gray.jpg"), "looks_like.png");
  EXPECT_TRUE(image);
}

std::string cut(const std::string& bytes, std::size_t size) { return bytes.substr(0, size); }
// The tail must not exceed the size; otherwise the unsigned subtraction wraps and substr returns
// the bytes uncut.
std::string cutTail(const std::string& bytes, std::size_t tail) { return bytes.substr(0, bytes.size() - tail); }

// Replaces the component's quantisation table number in the first baseline frame header with one
// the file never defines.
std::string undefinedQuantTable(std::string bytes) {
  std::size_t frame = bytes.find("\xff\xc0");
  // Counted from the marker: marker 2 bytes, length 2, precision 1, height 2, width 2, component
  // count 1, then id and sampling of the first component. That puts its table number at offset 12.
  bytes[frame + 12] = 3;
  return bytes;
}

// Damages compressed pixel data while chunk lengths and file size stay the same, so the file is
// broken without being truncated.
std::string flipIdatByte(std::string bytes) {
  std::size_t idat = bytes.find("IDAT");
  // The data starts 4 bytes after the chunk type, so offset 6 is its third byte, just past the
  // two-byte zlib header. XOR with a non-zero value always changes the byte, and the stored
  // checksum no longer matches.
  bytes[idat + 6] = static_cast<char>(bytes[idat + 6] ^ 0x55);
  return bytes;
}

struct BrokenImage {
  const char* label;
  const char* file;
  // Receives the intact fixture bytes and returns what decode gets to see. Cases whose fixture is
  // already bad return them unchanged.
  std::function<std::string(const std::string&)> damage;
  // A part of the expected message. Reasons ending in "(" leave the detail that follows open.
  const char* reason;
};

// The cut sizes aim at particular places. 30 bytes end inside the PNG header chunk, which runs to
// 8 + 25 = 33. The last 12 bytes of a PNG are its end chunk and the last 2 of a JPEG its end
// marker, so in those cases the pixels are complete and the file still counts as truncated.
const BrokenImage kBrokenImages[] = {
    {"png_signature_cut", "rgba.png", [](const auto& b) { return cut(b, 5); }, "truncated PNG"},
    {"png_header_cut", "rgba.png", [](const auto& b) { return cut(b, 30); }, "truncated PNG"},
    {"png_pixels_cut", "rgba.png", [](const auto& b) { return cutTail(b, 20); }, "truncated PNG"},
    {"png_end_missing", "rgba.png", [](const auto& b) { return cutTail(b, 12); }, "truncated PNG"},
    {"png_bad_crc", "rgba.png", flipIdatByte, "broken PNG ("},
    {"png_too_large", "huge.png", [](const auto& b) { return b; }, "image too large (20000x20000)"},
    {"png_rows_missing", "unfilled.png", [](const auto& b) { return b; }, "truncated PNG"},
    {"jpeg_signature_cut", "quadrants.jpg", [](const auto& b) { return cut(b, 2); }, "truncated JPEG"},
    {"jpeg_header_cut", "quadrants.jpg", [](const auto& b) { return cut(b, 120); }, "truncated JPEG"},
    {"jpeg_pixels_cut", "quadrants.jpg", [](const auto& b) { return cutTail(b, 60); }, "truncated JPEG"},
    {"jpeg_end_missing", "quadrants.jpg", [](const auto& b) { return cutTail(b, 2); }, "truncated JPEG"},
    {"jpeg_undefined_table", "gray.jpg", undefinedQuantTable, "broken JPEG ("},
    {"jpeg_too_large", "huge.jpg", [](const auto& b) { return b; }, "image too large (20000x20000)"},
    {"jpeg_cmyk", "cmyk.jpg", [](const auto& b) { return b; }, "CMYK images are not supported"},
    {"not_an_image", "rgba.png", [](const auto&) { return std::string("GIF89a....."); }, "not a PNG or JPEG image"},
    {"empty", "rgba.png", [](const auto&) { return std::string(); }, "empty file"},
};

class ImageRefuses : public testing::TestWithParam<BrokenImage> {};

TEST_P(ImageRefuses, BrokenDataWithTheSourceNamed) {
  const BrokenImage& broken = GetParam();
  // Differs from the fixture name on purpose: the message must quote the source passed in.
  const std::string source = std::string("art/sprites/") + broken.file;
  std::string error;
  std::optional<rp::Image> image = rp::Image::decode(broken.damage(fixture(broken.file)), source, &error);
  EXPECT_FALSE(image);
  // Searching backwards from position 0 can match at the very start and nowhere else, so this
  // means "begins with".
  EXPECT_EQ(error.rfind(source + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(broken.reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageRefuses, testing::ValuesIn(kBrokenImages),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Image, EveryCutOfAPngOrJpegIsRefusedNotCrashed) {
  for (const char* file : {"palette.png", "interlaced.png", "progressive.jpg"}) {
    const std::string bytes = fixture(file);
    // Starts at 1 because empty input has its own message, "empty file", and stops one byte short
    // of the complete file, which would decode.
    for (std::size_t size = 1; size < bytes.size(); ++size) {
      std::string error;
      EXPECT_FALSE(rp::Image::decode(cut(bytes, size), file, &error)) << file << " cut at " << size;
      EXPECT_NE(error.find("truncated"), std::string::npos) << file << " cut at " << size << ": " << error;
    }
  }
}

// 200 * 128 / 255 = 100.4, 100 gives 50.2 and 50 gives 25.1, rounded to 100, 50 and 25. Alpha
// stays as it is, and white with alpha 0 becomes all zeros. The second call must change nothing;
// multiplying again would bring 100 down to 50.
TEST(Image, PremultipliesOnceWithRounding) {
  rp::Image image(2, 1, {200, 100, 50, 128, 255, 255, 255, 0});
  image.premultiplyAlpha();
  EXPECT_TRUE(image.isPremultiplied());
  EXPECT_EQ(allPixels(image), (std::vector<Rgba>{{100, 50, 25, 128}, {0, 0, 0, 0}}));
  image.premultiplyAlpha();
  EXPECT_EQ(pixel(image, 0, 0), (Rgba{100, 50, 25, 128}));
}

// A 2 x 2 image needs 2 * 2 * 4 = 16 bytes, so 15 are refused, as is a negative width. Without
// data the 3 x 2 image gets 24 zero bytes, which is transparent black.
TEST(Image, RefusesPixelDataOfTheWrongSize) {
  EXPECT_THROW(rp::Image(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
  EXPECT_THROW(rp::Image(-1, 2, {}), std::invalid_argument);
  rp::Image blank(3, 2);
  EXPECT_EQ(blank.getData(), std::vector<std::uint8_t>(24, 0));
}

class ImagePngWriting : public testing::Test {
 protected:
  // Six pixels with varied alpha, among them a blue one with alpha 0. Its colour would be lost if
  // writing or reading multiplied by alpha.
  rp::Image sample_{3, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 250, 251, 252, 253, 9, 8, 7, 6}};
  rptest::TempDir dir_;
};

TEST_F(ImagePngWriting, EncodedPngDecodesToTheSamePixels) {
  std::optional<std::string> encoded = sample_.encodePNG();
  ASSERT_TRUE(encoded);
  std::optional<rp::Image> decoded = rp::Image::decode(*encoded, "memory");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->getWidth(), 3);
  EXPECT_EQ(decoded->getHeight(), 2);
  EXPECT_EQ(decoded->getData(), sample_.getData());
}

TEST_F(ImagePngWriting, SavedFileLoadsBack) {
  const std::string path = dir_.file("shot.png").string();
  std::string error;
  ASSERT_TRUE(sample_.savePNG(path, &error)) << error;
  std::optional<rp::Image> loaded = rp::Image::load(path, &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->getData(), sample_.getData());
}

// With an error string the caller receives the message, which begins with the path. Without one
// the message goes to the log.
TEST_F(ImagePngWriting, FailuresNameThePathOrAreLogged) {
  const std::string path = dir_.file("no/such/dir/shot.png").string();
  std::string error;
  EXPECT_FALSE(sample_.savePNG(path, &error));
  EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;

  // Begins after the first failure, so the single expected line belongs to the save below.
  rptest::LogCapture log;
  EXPECT_FALSE(rp::Image().savePNG(dir_.file("empty.png").string()));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("empty.png: cannot write an empty image"), std::string::npos) << log.joined();
}

TEST_F(ImagePngWriting, LoadingAMissingFileNamesIt) {
  const std::string path = dir_.file("missing.png").string();
  std::string error;
  EXPECT_FALSE(rp::Image::load(path, &error));
  EXPECT_EQ(error, path + ": no such file");
}

}  // namespace
