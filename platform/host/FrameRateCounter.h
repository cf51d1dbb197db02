#pragma once

#include <optional>

namespace rp {

// Frames per second over fixed intervals of real time, for the window's frame-rate display.
class FrameRateCounter {
 public:
  explicit FrameRateCounter(double intervalSeconds = 1.0);

  // Counts a frame shown at `nowSeconds`. Once an interval has passed since the last rate, gives the
  // rate over that time and starts the next interval.
  std::optional<double> frame(double nowSeconds);
  // Starts afresh at `nowSeconds`, after a pause that should not count.
  void restart(double nowSeconds);

 private:
  double intervalSeconds_;
  std::optional<double> intervalStart_;
  int frames_ = 0;
};

}  // namespace rp
