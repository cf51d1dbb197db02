#pragma once

#include <ostream>
#include <string>

namespace rptool {

// Progress of a long command. On a terminal one line is rewritten in place; elsewhere (a log, a
// pipe) only the milestones are written, each on a line of its own.
class ProgressLine {
 public:
  ProgressLine(std::ostream& out, bool terminal);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shows `text`; a milestone is also written where there is no terminal.
  void show(const std::string& text, bool milestone);
  // Ends the line being rewritten, so that what follows starts on a line of its own.
  void finish();

 private:
  std::ostream& out_;
  bool terminal_ = false;
  bool open_ = false;
};

}  // namespace rptool
