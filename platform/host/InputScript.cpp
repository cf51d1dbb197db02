/*
 * Reads an input script into events grouped by frame. The text is cut into lines, comments are
 * dropped, and the fields of each remaining line go to a LineParser, which builds one event or
 * throws an error naming the source and line. The fields are views into the text, while the events
 * hold converted values and do not depend on it afterwards. A map sorted by frame lets the lines
 * come in any frame order.
 */
#include "host/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

namespace rp {
namespace {

// Treats '\r' as a blank, so files with Windows line ends read the same. Runs of blanks count as
// one separator and no field is ever empty; the views stay valid as long as the text behind
// `line`.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> result;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    // After trailing blanks `end` equals `at`, and nothing is added.
    if (end > at) result.push_back(line.substr(at, end - at));
    at = end;
  }
  return result;
}

bool parseInt(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool parseFloat(std::string_view text, float& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // std::from_chars also accepts "inf" and "nan", which must not reach the game as coordinates.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

struct TouchVerb {
  std::string_view name;
  HostTouchPhase phase;
};

constexpr TouchVerb kTouchVerbs[] = {
    {"began", HostTouchPhase::kBegan},
    {"moved", HostTouchPhase::kMoved},
    {"ended", HostTouchPhase::kEnded},
    {"cancelled", HostTouchPhase::kCancelled},
};

// Lives for one line and keeps a reference to the source name, which has to outlive it.
class LineParser {
 public:
  LineParser(const std::string& sourceName, int line) : sourceName_(sourceName), line_(line) {}

  // Because this never returns, event() can end with a call to it and needs no result there.
  [[noreturn]] void fail(const std::string& message) const {
    throw InputScriptError(sourceName_ + ":" + std::to_string(line_) + ": " + message);
  }

  void expectCount(const std::vector<std::string_view>& parts, std::size_t count, const char* form) const {
    if (parts.size() != count) fail(std::string("expected '") + form + "'");
  }

  float number(std::string_view text, const char* what) const {
    float value = 0;
    if (!parseFloat(text, value)) fail(std::string(what) + " '" + std::string(text) + "' is not a finite number");
    return value;
  }

  // `parts` must hold at least one field, which parse() ensures by skipping empty lines. The frame
  // goes out through a parameter because the event itself does not store it.
  InputScriptEvent event(const std::vector<std::string_view>& parts, int& frame) const {
    if (!parseInt(parts[0], frame) || frame < 1) {
      fail("frame '" + std::string(parts[0]) + "' is not a whole number from 1");
    }
    if (parts.size() < 2) fail("expected an event after the frame number");
    std::string_view verb = parts[1];
    InputScriptEvent event;
    event.line = line_;
    for (const TouchVerb& touch : kTouchVerbs) {
      if (verb != touch.name) continue;
      std::string form = "<frame> " + std::string(touch.name) + " <id> <x> <y>";
      // The count is checked before the fields after the verb are read, here and for the other
      // events.
      expectCount(parts, 5, form.c_str());
      event.kind = InputScriptEvent::Kind::kTouch;
      event.phase = touch.phase;
      if (!parseInt(parts[2], event.touchId) || event.touchId < 0) {
        fail("touch id '" + std::string(parts[2]) + "' is not a whole number from 0");
      }
      event.location = {number(parts[3], "x"), number(parts[4], "y")};
      return event;
    }
    if (verb == "tilt") {
      expectCount(parts, 5, "<frame> tilt <x> <y> <z>");
      event.kind = InputScriptEvent::Kind::kTilt;
      event.tiltX = number(parts[2], "tilt x");
      event.tiltY = number(parts[3], "tilt y");
      event.tiltZ = number(parts[4], "tilt z");
      return event;
    }
    if (verb == "back") {
      expectCount(parts, 2, "<frame> back");
      event.kind = InputScriptEvent::Kind::kBack;
      return event;
    }
    fail("unknown event '" + std::string(verb) + "' (began, moved, ended, cancelled, tilt or back)");
  }

 private:
  const std::string& sourceName_;
  int line_;
};

}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& sourceName) {
  InputScript script;
  std::string_view all(text);
  int lineNumber = 0;
  std::size_t start = 0;
  // The last line ends at all.size(), which moves `start` one past it and stops the loop. A final
  // newline gives one more empty line, which is skipped.
  while (start <= all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so that messages give the line an editor
    // shows.
    ++lineNumber;
    std::size_t comment = line.find('#');
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    std::vector<std::string_view> parts = fields(line);
    if (parts.empty()) continue;
    int frame = 0;
    InputScriptEvent event = LineParser(sourceName, lineNumber).event(parts, frame);
    // The first event of a frame creates its list; appending keeps the order of the file.
    script.frames_[frame].push_back(event);
    ++script.eventCount_;
  }
  return script;
}

InputScript InputScript::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputScriptError(path + ": cannot read the input script");
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path);
}

const std::vector<InputScriptEvent>& InputScript::eventsAt(int frame) const {
  // Static, so the reference returned for a frame without events stays valid after the call.
  static const std::vector<InputScriptEvent> kNone;
  auto found = frames_.find(frame);
  return found == frames_.end() ? kNone : found->second;
}

// The map is sorted by frame, so its last key is the highest frame.
int InputScript::lastFrame() const { return frames_.empty() ? 0 : frames_.rbegin()->first; }

}  // namespace rp
