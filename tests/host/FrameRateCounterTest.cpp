/*
 * Feeds the counter hand-made times, so the rates it gives can be worked out exactly without
 * waiting for real time.
 */
#include "host/FrameRateCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameRateCounter, GivesTheRateOncePerInterval) {
  rp::FrameRateCounter counter(1.0);
  EXPECT_FALSE(counter.frame(10.0));
  std::optional<double> rate;
  int rates = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    std::optional<double> now = counter.frame(10.0 + frame / 60.0);
    if (now) {
      rate = now;
      ++rates;
    }
  }
  // The call at 10.0 only starts the first interval; the rates come a second apart, at frames 60
  // and 120.
  EXPECT_EQ(rates, 2);
  ASSERT_TRUE(rate);
  EXPECT_NEAR(*rate, 60.0, 1e-9);
}

TEST(FrameRateCounter, ARestartDropsThePause) {
  rp::FrameRateCounter counter(1.0);
  counter.frame(0.0);
  for (int frame = 1; frame < 30; ++frame) EXPECT_FALSE(counter.frame(frame / 30.0));
  counter.restart(100.0);
  EXPECT_FALSE(counter.frame(100.5));
  // Two frames in the second after the restart give 2.0; the 29 earlier ones must not count.
  std::optional<double> rate = counter.frame(101.0);
  ASSERT_TRUE(rate);
  EXPECT_NEAR(*rate, 2.0, 1e-9);
}

}  // namespace
