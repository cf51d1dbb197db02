/*
 * Pins down the power-of-two helpers and the image resampler with pictures small enough to work
 * out by hand. One-row gray images go in through grayRow and come back through redChannel as one
 * number per pixel, so a blend can be read as a short list. In these rows the first flag after the
 * target size decides whether the row wraps at its ends.
 */
#include "render/TextureResampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

rp::Image grayRow(const std::vector<std::uint8_t>& values) {
  std::vector<std::uint8_t> bytes;
  for (std::uint8_t value : values) bytes.insert(bytes.end(), {value, value, value, 255});
  return rp::Image(static_cast<int>(values.size()), 1, std::move(bytes));
}

std::vector<int> redChannel(const std::vector<std::uint8_t>& pixels) {
  std::vector<int> reds;
  for (std::size_t i = 0; i < pixels.size(); i += 4) reds.push_back(pixels[i]);
  return reds;
}

TEST(TextureResampler, PowersOfTwo) {
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {300, 512}, {1024, 1024}, {1025, 2048}};
  for (auto [value, expected] : cases) EXPECT_EQ(rp::nextPowerOfTwo(value), expected) << value;
  EXPECT_TRUE(rp::isPowerOfTwo(1));
  EXPECT_TRUE(rp::isPowerOfTwo(512));
  EXPECT_FALSE(rp::isPowerOfTwo(0));
  EXPECT_FALSE(rp::isPowerOfTwo(3));
  EXPECT_FALSE(rp::isPowerOfTwo(-4));
}

TEST(TextureResampler, TheSameSizeGivesTheSourceBack) {
  std::vector<std::uint8_t> bytes;
  // The 24 bytes run from 0 to 230 without repeating, so a swapped channel, pixel or row would
  // show.
  for (int i = 0; i < 3 * 2 * 4; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 10));
  rp::Image image(3, 2, bytes);
  EXPECT_EQ(rp::resampleImage(image, 3, 2, true, false), bytes);
  EXPECT_EQ(rp::resampleImage(image, 3, 2, false, true), bytes);
}

TEST(TextureResampler, AWrappingAxisBlendsAcrossTheSeamAndAClampedOneDoesNot) {
  rp::Image row = grayRow({0, 0, 240});
  // Four targets over three sources: the first centre falls an eighth of a pixel before source 0,
  // which is source 2 when the row tiles and source 0 itself when it is clamped.
  EXPECT_EQ(redChannel(rp::resampleImage(row, 4, 1, true, false)), (std::vector<int>{30, 0, 90, 210}));
  // Target i is centred on source position (i + 0.5) * 3 / 4 - 0.5, the last one on 2.125.
  // Wrapped, it mixes 0.875 * 240 with source 0 and gives 210; clamped, it stays 240. The third,
  // at 1.375, is 0.375 * 240 = 90 both ways.
  EXPECT_EQ(redChannel(rp::resampleImage(row, 4, 1, false, false)), (std::vector<int>{0, 0, 90, 240}));
}

TEST(TextureResampler, KeepsAUniformImageUniformAndItsAlpha) {
  rp::Image image(5, 3, std::vector<std::uint8_t>(5 * 3 * 4, 0));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* pixel = image.pixelAt(x, y);
      pixel[0] = 10;
      pixel[1] = 20;
      pixel[2] = 30;
      pixel[3] = 128;
    }
  }
  // With alpha at 128, a resampler that left the colours multiplied by alpha would turn the 10
  // into about 5.
  std::vector<std::uint8_t> resampled = rp::resampleImage(image, 8, 4, true, true);
  ASSERT_EQ(resampled.size(), 8u * 4u * 4u);
  for (std::size_t i = 0; i < resampled.size(); i += 4) {
    EXPECT_EQ(resampled[i], 10);
    EXPECT_EQ(resampled[i + 1], 20);
    EXPECT_EQ(resampled[i + 2], 30);
    EXPECT_EQ(resampled[i + 3], 128);
  }
}

TEST(TextureResampler, ScalesDownToo) {
  rp::Image row = grayRow({0, 100, 200, 100});
  // The two centres fall at 0.5 and 2.5, halfway between neighbours: (0 + 100) / 2 and (200 + 100)
  // / 2.
  EXPECT_EQ(redChannel(rp::resampleImage(row, 2, 1, false, false)), (std::vector<int>{50, 150}));
}

}  // namespace
