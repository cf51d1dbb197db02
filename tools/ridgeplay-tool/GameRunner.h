#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "InputPlan.h"
#include "RunOutcome.h"

namespace rptool {

// Plays input plans on a level through the real desktop host, headless, each run a process of its
// own: the game keeps process-wide state, so runs in one process would not be independent.
class GameRunner {
 public:
  using Deadline = std::chrono::steady_clock::time_point;

  // `level` is the host's choice of level ("--level", "N" or "--map", "/abs/map.tmx"); runs keep
  // their files in folders under `scratch`, each removed when its run is over.
  GameRunner(std::string program, std::vector<std::string> level, long seed, std::filesystem::path scratch);

  // The host arguments that play `input` for `frames` frames, as a user would give them (no
  // summary, no data folder).
  std::vector<std::string> replayArguments(const std::string& input, int frames) const;
  // Plays `plan` for `frames` frames in the folder numbered `slot`; a run still going at `deadline`
  // is killed and reported as not run. Safe to call from several threads with distinct slots.
  RunOutcome play(const InputPlan& plan, int frames, std::size_t slot, Deadline deadline) const;
  // Stops every run of every runner as if its deadline had come; safe to call from a signal
  // handler. Runs are in process groups of their own, so a terminal's interrupt reaches only the
  // program that started them, which is to call this.
  static void stopAll();
  static bool isStopped();

  // The processor time the runs took so far: what the search costs whatever else the machine does.
  double getCpuSeconds() const { return cpuSeconds_.load(); }

 private:
  std::string program_;
  std::vector<std::string> level_;
  long seed_ = 0;
  std::filesystem::path scratch_;
  // Whether the host can play without drawing; asked once, from its --help.
  bool noDraw_ = false;
  mutable std::atomic<double> cpuSeconds_{0};
  static std::atomic<bool> sStopped;
};

}  // namespace rptool
