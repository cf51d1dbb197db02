#pragma once

namespace rp {

// The one clock of the engine: real time of day in the window, or a frame clock that the headless
// host advances by a fixed step so runs are repeatable.
struct TimeOfDay {
  long seconds = 0;
  long microseconds = 0;
};

class Clock {
 public:
  static TimeOfDay timeOfDay();
  static double nowSeconds();

  // Switches to the frame clock, starting at `startSeconds`.
  static void useFrameClock(double startSeconds);
  static void useRealTime();
  static bool isFrameClock();
  // Moves the frame clock on; ignored in real time.
  static void advance(double seconds);
};

}  // namespace rp
