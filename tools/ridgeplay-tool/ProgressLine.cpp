#include "ProgressLine.h"

namespace rptool {

ProgressLine::ProgressLine(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}

ProgressLine::~ProgressLine() { finish(); }

void ProgressLine::show(const std::string& text, bool milestone) {
  if (terminal_) {
    // Back to the line's start, the text, then the rest of the old line cleared.
    out_ << '\r' << text << "\x1b[K" << std::flush;
    open_ = true;
  } else if (milestone) {
    out_ << text << '\n' << std::flush;
  }
}

void ProgressLine::finish() {
  if (!open_) return;
  out_ << '\n' << std::flush;
  open_ = false;
}

}  // namespace rptool
