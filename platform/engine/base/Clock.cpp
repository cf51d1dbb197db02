/*
 * Answers time queries from one of two sources, the system time or a microsecond counter, chosen
 * by a shared flag. The counter moves only through advance, after useFrameClock has set its start.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <cmath>
#include <sys/time.h>

namespace rp {
namespace {

// The frame clock counts whole microseconds so that adding 1/60 s steps never drifts from a
// floating-point sum.
std::atomic<bool> frameClock{false};
std::atomic<long long> frameMicros{0};
std::atomic<double> frameRemainder{0};

}  // namespace

TimeOfDay Clock::timeOfDay() {
  if (frameClock) {
    // A single load, so both fields come from the same instant even if the counter moves in
    // between.
    long long micros = frameMicros;
    return {static_cast<long>(micros / 1000000), static_cast<long>(micros % 1000000)};
  }
  timeval now{};
  gettimeofday(&now, nullptr);
  return {static_cast<long>(now.tv_sec), static_cast<long>(now.tv_usec)};
}

double Clock::nowSeconds() {
  TimeOfDay now = timeOfDay();
  return static_cast<double>(now.seconds) + static_cast<double>(now.microseconds) / 1000000.0;
}

void Clock::useFrameClock(double startSeconds) {
  frameMicros = std::llround(startSeconds * 1e6);
  frameRemainder = 0;
  frameClock = true;
}

void Clock::useRealTime() { frameClock = false; }

bool Clock::isFrameClock() { return frameClock; }

void Clock::advance(double seconds) {
  if (!frameClock) return;
  // Carries the fraction of a microsecond to the next call: a step of 1/60 s is about 16666.67, so
  // the first adds 16666 and keeps 0.67, and the second adds 16667.
  double micros = seconds * 1e6 + frameRemainder;
  double whole = std::floor(micros);
  frameRemainder = micros - whole;
  frameMicros += static_cast<long long>(whole);
}

}  // namespace rp
