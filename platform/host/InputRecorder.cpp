/*
 * Sits between a host and its app: input is written as script lines and then passed on, and the
 * other calls go straight through. The frame counter ties the two together, as it advances after
 * each onFrame() and numbers the input that follows. Input that cannot be written throws before
 * the app receives it.
 */
#include "host/InputRecorder.h"

#include <cstdio>
#include <stdexcept>

namespace rp {
namespace {

const char* phaseName(HostTouchPhase phase) {
  switch (phase) {
    case HostTouchPhase::kBegan:
      return "began";
    case HostTouchPhase::kMoved:
      return "moved";
    case HostTouchPhase::kEnded:
      return "ended";
    case HostTouchPhase::kCancelled:
      return "cancelled";
  }
  // Reached only by a value outside the enumerators, and keeps the line readable for InputScript.
  return "cancelled";
}

// Enough digits that a replay lands on the same view pixel, without float noise.
std::string number(float value) {
  // The format puts a '.' before the zeros that are stripped, so whole digits survive: 100 becomes
  // "100.000", then "100." and "100". A tiny negative such as -0.0004 goes through "-0.000" to
  // "-0" and is written as "0".
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  std::string result = text;
  result.erase(result.find_last_not_of('0') + 1);
  if (result.back() == '.') result.pop_back();
  if (result == "-0") result = "0";
  return result;
}

}  // namespace

InputRecorder::InputRecorder(HostApp& app, const std::string& path, const std::string& header)
    : app_(app), path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) throw std::runtime_error("cannot write the recording " + path);
  out_ << "# " << header << '\n';
  check();
}

InputRecorder::~InputRecorder() { out_.flush(); }

void InputRecorder::check() {
  if (!out_) throw std::runtime_error("cannot write the recording " + path_);
}

void InputRecorder::onSurfaceSize(PixelSize size) { app_.onSurfaceSize(size); }

void InputRecorder::onSurfaceDestroyed() { app_.onSurfaceDestroyed(); }

void InputRecorder::onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) {
  for (const HostTouch& touch : touches) {
    const Point design = designPointFromView(touch.location);
    out_ << frame_ << ' ' << phaseName(phase) << ' ' << touch.id << ' ' << number(design.x) << ' '
         << number(design.y) << '\n';
  }
  check();
  app_.onTouches(phase, touches);
}

void InputRecorder::onTilt(float x, float y, float z) {
  out_ << frame_ << " tilt " << number(x) << ' ' << number(y) << ' ' << number(z) << '\n';
  check();
  app_.onTilt(x, y, z);
}

void InputRecorder::onBack() {
  out_ << frame_ << " back\n";
  check();
  app_.onBack();
}

void InputRecorder::onBackground() { app_.onBackground(); }

void InputRecorder::onForeground() { app_.onForeground(); }

void InputRecorder::onFrame(double dt) {
  app_.onFrame(dt);
  // Counted after the app has run the frame: input that arrives between the third and fourth
  // onFrame() is written under 4, the frame that will see it.
  ++frame_;
}

void InputRecorder::render(PixelSize size) { app_.render(size); }

Point InputRecorder::viewPointFromDesign(Point design) const { return app_.viewPointFromDesign(design); }

bool InputRecorder::isFinished() const { return app_.isFinished(); }

nlohmann::json InputRecorder::details() const { return app_.details(); }

nlohmann::json InputRecorder::outcome() const { return app_.outcome(); }

// Two probe points give the offset and the scale of each axis. If (0, 0) maps to (10, 640) and (1,
// 1) to (12, 638), the scales are 2 and -2, and the view point (110, 440) is the design point (50,
// 100). An axis with scale 0 gives 0 and avoids the division.
Point InputRecorder::designPointFromView(Point view) const {
  const Point origin = app_.viewPointFromDesign(Point(0, 0));
  const Point unit = app_.viewPointFromDesign(Point(1, 1));
  const float scaleX = unit.x - origin.x;
  const float scaleY = unit.y - origin.y;
  return {scaleX != 0 ? (view.x - origin.x) / scaleX : 0.0f, scaleY != 0 ? (view.y - origin.y) / scaleY : 0.0f};
}

}  // namespace rp
