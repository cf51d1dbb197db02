#pragma once

#include <string>
#include <vector>

namespace rptool {

// The input a solver gives a level: gestures at chosen frames, none overlapping another, written
// out as a host input script (one finger, id 0, in design points).
class InputPlan {
 public:
  struct Gesture {
    enum class Kind { kTap, kHold, kSwipe, kTilt };
    Kind kind = Kind::kTap;
    // The frame the finger goes down or the tilt begins, from 1.
    int frame = 1;
    // Frames until the finger is lifted or the device is levelled again; at least 1.
    int length = 2;
    // Where the finger goes down.
    float x = 240;
    float y = 160;
    // A swipe's movement from where it began; a tilt's x and y in g.
    float dx = 0;
    float dy = 0;

    // The frame of its last event.
    int getEndFrame() const { return frame + length; }
    // "tap", "hold", "swipe" or "tilt".
    const char* getKindName() const;
  };

  // Whether `gesture` begins at frame 1 or later and keeps at least `gap` frames from every
  // gesture of the plan, so that it stays a gesture of its own.
  bool fits(const Gesture& gesture, int gap) const;
  // A copy with `gesture` in its place by frame. The gesture must fit with a gap of 1.
  InputPlan with(const Gesture& gesture) const;

  const std::vector<Gesture>& getGestures() const { return gestures_; }
  // The frame of the last event, 0 for a plan without gestures.
  int getEndFrame() const;
  // The input script, each event on its own line, after `header` lines written as comments.
  std::string toScript(const std::vector<std::string>& header = {}) const;

 private:
  std::vector<Gesture> gestures_;
};

}  // namespace rptool
