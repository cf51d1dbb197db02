/*
 * Builds a timed list of touch and tilt gestures and writes it out as the input script a run
 * replays. A plan grows by copying: each addition is checked against the gestures already held,
 * then placed by start frame. The script writer and the end frame both lean on that order.
 */
#include "InputPlan.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace rptool {
namespace {

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string touchLine(int frame, const char* phase, float x, float y) {
  return std::to_string(frame) + ' ' + phase + " 0 " + number(x) + ' ' + number(y) + '\n';
}

std::string tiltLine(int frame, float x, float y) {
  return std::to_string(frame) + " tilt " + number(x) + ' ' + number(y) + " 0\n";
}

}  // namespace

const char* InputPlan::Gesture::getKindName() const {
  switch (kind) {
    case Kind::kTap:
      return "tap";
    case Kind::kHold:
      return "hold";
    case Kind::kSwipe:
      return "swipe";
    case Kind::kTilt:
      return "tilt";
  }
  return "tap";
}

// Two gestures clash when each begins before the other's end plus `gap`. With a gap of 1 and
// another ending at frame 10, a later start at 10 is refused and 11 is accepted.
bool InputPlan::fits(const Gesture& gesture, int gap) const {
  if (gesture.frame < 1 || gesture.length < 1) return false;
  return std::none_of(gestures_.begin(), gestures_.end(), [&](const Gesture& other) {
    return gesture.frame < other.getEndFrame() + gap && other.frame < gesture.getEndFrame() + gap;
  });
}

InputPlan InputPlan::with(const Gesture& gesture) const {
  if (!fits(gesture, 1)) throw std::logic_error("a gesture must not overlap another, and begin at frame 1 or later");
  InputPlan longer = *this;
  // Inserting before the first later start keeps the list sorted; without overlaps, the last
  // gesture is then also the last to end, as getEndFrame() needs.
  const auto place = std::find_if(longer.gestures_.begin(), longer.gestures_.end(),
                                  [&](const Gesture& other) { return other.frame > gesture.frame; });
  longer.gestures_.insert(place, gesture);
  return longer;
}

int InputPlan::getEndFrame() const { return gestures_.empty() ? 0 : gestures_.back().getEndFrame(); }

std::string InputPlan::toScript(const std::vector<std::string>& header) const {
  std::string script;
  for (const std::string& line : header) script += "# " + line + '\n';
  for (const Gesture& gesture : gestures_) {
    const int end = gesture.getEndFrame();
    switch (gesture.kind) {
      case Gesture::Kind::kTap:
      case Gesture::Kind::kHold:
        script += touchLine(gesture.frame, "began", gesture.x, gesture.y);
        script += touchLine(end, "ended", gesture.x, gesture.y);
        break;
      case Gesture::Kind::kSwipe:
        script += touchLine(gesture.frame, "began", gesture.x, gesture.y);
        // A swipe of length 1 has no frame to spare for a midpoint. Otherwise x 10 with dx 8 gives
        // 10, 14, 18.
        if (gesture.length > 1) {
          script += touchLine(gesture.frame + 1, "moved", gesture.x + gesture.dx / 2, gesture.y + gesture.dy / 2);
        }
        script += touchLine(end, "ended", gesture.x + gesture.dx, gesture.y + gesture.dy);
        break;
      case Gesture::Kind::kTilt:
        // For a tilt, dx and dy are the tilt itself, not a distance; the closing line levels it
        // again.
        script += tiltLine(gesture.frame, gesture.dx, gesture.dy);
        script += tiltLine(end, 0, 0);
        break;
    }
  }
  return script;
}

}  // namespace rptool
