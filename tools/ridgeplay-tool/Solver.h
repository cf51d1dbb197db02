#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "InputPlan.h"
#include "ProgressLine.h"
#include "RunOutcome.h"
#include "RunPool.h"

namespace rptool {

// Searches the gestures a level's player can be given until a run wins the level. Best first:
// the plan whose player got furthest is taken up, and a batch of plans is made from it, each with
// one gesture more, at frames before the point where its run ended (a death, the player stuck, or
// the last frame looked at). Which gestures are tried follows the sport (taps at three heights
// for the runners; holds, swipes and tilt where a sport reads them). Runs are played in batches
// on the pool; everything decided depends only on the outcomes in batch order and on the seed, so
// a seed gives the same plan whatever the scheduling, as long as the time allows.
class Solver {
 public:
  struct Settings {
    double seconds = 60;
    long seed = 0;
    // The longest run looked at.
    int maxFrames = 7200;
  };

  struct Result {
    bool found = false;
    InputPlan plan;
    // The replay of the plan that proved it, played for `frames` frames.
    RunOutcome outcome;
    int frames = 0;
    // The level's sport, as the first run reported it.
    std::string sport;
    std::string levelName;
  };

  Solver(RunPool& pool, Settings settings, ProgressLine& progress);

  // Throws std::runtime_error when the host cannot play the level at all (a content error).
  Result solve();

 private:
  struct Node {
    InputPlan plan;
    RunOutcome outcome;
    // The frames its run was played for.
    int frames = 0;
    // The player stopped moving while the level goes on (against a wall, or a message holds the
    // level), and the frame it was stuck by, -1 until that was looked for.
    bool stuck = false;
    int stuckBy = -1;
    // How far its extension has got: each stage is one part of the frames sampled with one group
    // of the sport's gestures; the first parts spread over the whole stretch.
    int stage = 0;
    // Where the frames sampled start in the first step, drawn the first time it is extended.
    int phase = -1;
    // Order of creation, the last tie-break.
    std::size_t order = 0;
  };

  // True when `a` is to be taken up before `b`.
  static bool isBetter(const Node& a, const Node& b);
  // Whether its run stopped with the level still going and the player alive and moving.
  bool isOpen(const Node& node) const;
  // The frame gestures have to come before, -1 when no gesture can change how it ends.
  int failureFrame(const Node& node) const;

  std::vector<RunOutcome> play(const std::vector<RunPool::Job>& jobs);
  void extend(std::vector<std::size_t> indices);
  // The earliest frame found at which the stuck node's player stands where its run ended.
  int findStuckFrame(const Node& node);
  // Adds the node's next gestures; returns the winners among them in batch order.
  std::vector<Node> branch(std::size_t index);
  Result prove(const Node& winner);
  void report(bool milestone);
  bool isTimeUp() const;

  RunPool& pool_;
  Settings settings_;
  ProgressLine& progress_;
  std::mt19937 random_;
  GameRunner::Deadline deadline_;
  std::chrono::steady_clock::time_point started_;
  std::vector<Node> open_;
  std::size_t created_ = 0;
  std::string sport_;
  std::vector<std::vector<InputPlan::Gesture>> stages_;
  float bestX_ = 0;
  int bestFrame_ = 0;
};

}  // namespace rptool
