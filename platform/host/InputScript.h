#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/HostApp.h"

namespace rp {

// One scripted input event.
struct InputScriptEvent {
  enum class Kind { kTouch, kTilt, kBack };

  Kind kind = Kind::kTouch;
  // kTouch: the phase, the touch id and the location in design points (origin bottom left).
  HostTouchPhase phase = HostTouchPhase::kBegan;
  int touchId = 0;
  Point location;
  // kTilt: the tilt in g.
  float tiltX = 0;
  float tiltY = 0;
  float tiltZ = 0;
  // The line of the script the event came from.
  int line = 0;
};

// A malformed script: the message starts with "<file>:<line>: ".
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The input of a headless run, grouped by frame. The format is text, one event a line:
//
//   <frame> began <id> <x> <y>       a finger goes down
//   <frame> moved <id> <x> <y>       it moves
//   <frame> ended <id> <x> <y>       it is lifted
//   <frame> cancelled <id> <x> <y>   the system took it away
//   <frame> tilt <x> <y> <z>         the device's tilt in g
//   <frame> back                     the back key
//
// Frames count from 1 (the first frame of the run). Touch ids are whole numbers ≥ 0; coordinates
// are design points with the origin at the bottom left, decimals allowed. Fields are separated by
// spaces or tabs; '#' starts a comment that runs to the end of the line; blank lines are ignored.
// Lines need not be in frame order: events of the same frame keep the order of the file, and
// consecutive touch lines of one frame and phase reach the app as one touch set.
class InputScript {
 public:
  // Throws InputScriptError naming `sourceName` and the line for the first bad line.
  static InputScript parse(const std::string& text, const std::string& sourceName);
  // Throws InputScriptError when the file cannot be read or is malformed.
  static InputScript load(const std::string& path);

  // The events of `frame` in delivery order; empty for a frame without any.
  const std::vector<InputScriptEvent>& eventsAt(int frame) const;
  // The last frame with an event; 0 for an empty script.
  int lastFrame() const;
  std::size_t eventCount() const { return eventCount_; }

 private:
  std::map<int, std::vector<InputScriptEvent>> frames_;
  std::size_t eventCount_ = 0;
};

}  // namespace rp
