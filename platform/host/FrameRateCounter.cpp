/*
 * Counts frames against times the caller supplies and divides by the time really elapsed, not the
 * nominal interval.
 */
#include "host/FrameRateCounter.h"

namespace rp {

FrameRateCounter::FrameRateCounter(double intervalSeconds) : intervalSeconds_(intervalSeconds) {}

std::optional<double> FrameRateCounter::frame(double nowSeconds) {
  // The first frame only opens the interval; 60 more, the last 1.0 s later, give 60.
  if (!intervalStart_) {
    restart(nowSeconds);
    return std::nullopt;
  }
  ++frames_;
  double elapsed = nowSeconds - *intervalStart_;
  if (elapsed < intervalSeconds_) return std::nullopt;
  double rate = frames_ / elapsed;
  restart(nowSeconds);
  return rate;
}

void FrameRateCounter::restart(double nowSeconds) {
  intervalStart_ = nowSeconds;
  frames_ = 0;
}

}  // namespace rp
