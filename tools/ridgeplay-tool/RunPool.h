#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "GameRunner.h"
#include "InputPlan.h"
#include "RunOutcome.h"

namespace rptool {

// Plays batches of runs on a number of workers at once. The outcomes of a batch come back in the
// order of its jobs, whatever order the runs finish in, so that what is made of them does not
// depend on the scheduling.
class RunPool {
 public:
  struct Job {
    InputPlan plan;
    int frames = 0;
  };

  // At least one worker.
  RunPool(const GameRunner& runner, unsigned workers);

  // Plays every job; a run still going at `deadline` is stopped and comes back not run.
  std::vector<RunOutcome> playAll(const std::vector<Job>& jobs, GameRunner::Deadline deadline);
  unsigned getWorkers() const { return workers_; }
  // The runs played so far.
  std::size_t getRunCount() const { return runs_; }

 private:
  const GameRunner& runner_;
  unsigned workers_ = 1;
  std::size_t runs_ = 0;
};

}  // namespace rptool
