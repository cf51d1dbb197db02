/*
 * Spreads a batch of jobs over threads that claim indices from one atomic counter. Each outcome
 * goes into the slot of its job's index, so the workers need no lock and the order of the jobs is
 * kept.
 */
#include "RunPool.h"

#include <algorithm>
#include <thread>

namespace rptool {

RunPool::RunPool(const GameRunner& runner, unsigned workers) : runner_(runner), workers_(std::max(1U, workers)) {}

std::vector<RunOutcome> RunPool::playAll(const std::vector<Job>& jobs, GameRunner::Deadline deadline) {
  std::vector<RunOutcome> outcomes(jobs.size());
  std::atomic<std::size_t> next{0};
  const std::size_t first = runs_;
  auto work = [&] {
    // The run number continues from earlier batches: after 10 runs, index 2 plays as run 12.
    for (std::size_t index = next++; index < jobs.size(); index = next++) {
      outcomes[index] = runner_.play(jobs[index].plan, jobs[index].frames, first + index, deadline);
    }
  };
  std::vector<std::jthread> threads;
  const std::size_t count = std::min<std::size_t>(workers_, jobs.size());
  // The calling thread works too, so 8 workers and 3 jobs start only 2 threads.
  for (std::size_t thread = 1; thread < count; ++thread) threads.emplace_back(work);
  work();
  // Destroying a jthread joins it, so all outcomes are written before they are returned.
  threads.clear();
  runs_ += jobs.size();
  return outcomes;
}

}  // namespace rptool
