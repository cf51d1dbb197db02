/*
 * Swaps the SIGINT and SIGTERM actions on construction and restores them on destruction.
 */
#include "StopOnSignal.h"

#include "GameRunner.h"

namespace rptool {
namespace {

void stopRuns(int) { GameRunner::stopAll(); }

}  // namespace

StopOnSignal::StopOnSignal() {
  struct sigaction action {};
  action.sa_handler = stopRuns;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &oldInterrupt_);
  sigaction(SIGTERM, &action, &oldTerminate_);
}

StopOnSignal::~StopOnSignal() {
  // Overlapping instances must end in reverse order, or a stale action returns.
  sigaction(SIGINT, &oldInterrupt_, nullptr);
  sigaction(SIGTERM, &oldTerminate_, nullptr);
}

}  // namespace rptool
