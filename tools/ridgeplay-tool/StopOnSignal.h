#pragma once

#include <csignal>

namespace rptool {

// While it lives, an interrupt or a termination request stops every game run (GameRunner::stopAll)
// instead of ending the program, so that a search ends in order and removes its temporary files.
class StopOnSignal {
 public:
  StopOnSignal();
  ~StopOnSignal();
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

 private:
  struct sigaction oldInterrupt_ {};
  struct sigaction oldTerminate_ {};
};

}  // namespace rptool
