#include "Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace rptool {
namespace {

using Gesture = InputPlan::Gesture;
using Kind = Gesture::Kind;

// The first touch of a level starts its player (and closes a starting message).
constexpr int kStartFrame = 30;
// How far before the point a run failed new gestures are tried, in reaches taken one after the
// other, each further back, and into how many frames each reach is sampled at most, never closer
// than kMinStep frames apart.
constexpr int kLookBack[] = {150, 300, 600};
constexpr int kSlices = 16;
constexpr int kMinStep = 3;
// Frames tried in one batch; the rest of a stretch is tried when the search comes back to the plan.
constexpr std::size_t kPart = 8;
// Frames between the end of one gesture and the start of the next, so they stay two touches.
constexpr int kGap = 2;
// How much further than its parent's end a new plan is played before it is looked at.
constexpr int kHorizon = 600;
// How the frame a player got stuck by is looked for: rounds of runs cut at evenly spaced frames.
constexpr int kProbeCuts = 4;
constexpr int kProbeRounds = 2;
// Plans played on together when the best is still going. Like every count here it does not follow
// the number of workers, which would make the search depend on the machine.
constexpr std::size_t kPlayOnAtOnce = 4;
// Speeds in m/s below which a player is taken to be at rest.
constexpr float kRest = 0.01F;
// Frames played after the completion by the replay that proves a plan.
constexpr int kTail = 30;
// Time the proving replay may take beyond the search's deadline.
constexpr auto kProofAllowance = std::chrono::seconds(30);

Gesture tap(float y) { return {Kind::kTap, 0, 2, 240, y, 0, 0}; }
Gesture hold(int length) { return {Kind::kHold, 0, length, 240, 160, 0, 0}; }
Gesture swipe(float dx, float dy) { return {Kind::kSwipe, 0, 6, 200, 100, dx, dy}; }
// The same gesture with the finger going down at `place`.
Gesture at(Gesture gesture, const std::pair<float, float>& place) {
  gesture.x = place.first;
  gesture.y = place.second;
  return gesture;
}
// The shooter's walk button in the shipped HUD (lower left, second column), and a place for its
// other gestures right of the joystick's corner, which would take them from the level.
constexpr std::pair<float, float> kWalkButton{59, 20};
constexpr std::pair<float, float> kShooterPlay{400, 240};

// The gestures tried for each sport, in groups: the second group is tried on a plan only when
// nothing of the first got its player further. A runner's jump height follows the height of the
// tap (the jumper's in three steps: below a third of the screen, below two thirds, above), and a
// tap in the air is a fly stroke; the highest jump clears the most, so it comes first. A hold
// dives a cyclist. The shooter walks only while its walk button is held (the shipped HUD leaves
// no tilt to steer by), so walking comes first; its taps fire, its upward swipes jump and its long
// presses fly the jetpack.
std::vector<std::vector<Gesture>> gesturesFor(const std::string& sport) {
  static const std::map<std::string, std::vector<std::vector<Gesture>>> bySport = {
      {"Run", {{tap(280)}, {tap(160), tap(60)}}},
      {"Jump", {{tap(280)}, {tap(160), tap(60)}}},
      {"Ski", {{tap(160)}}},
      {"Cycle", {{hold(30)}, {hold(90), tap(160)}}},
      {"Shoot",
       {{at(hold(120), kWalkButton)},
        {at(tap(0), kShooterPlay), at(swipe(0, 160), {kShooterPlay.first, 100}), at(hold(150), kShooterPlay),
         at(hold(40), kWalkButton)}}},
  };
  const auto found = bySport.find(sport);
  if (found != bySport.end()) return found->second;
  return {{tap(160)}, {tap(280), tap(60), hold(40), swipe(0, 120)}};
}

// The host's own message is the last line of what it wrote to standard error.
std::string lastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return text;
  const std::size_t newline = text.rfind('\n', end);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  return text.substr(start, end + 1 - start);
}

}  // namespace

Solver::Solver(RunPool& pool, Settings settings, ProgressLine& progress)
    : pool_(pool), settings_(settings), progress_(progress), random_(static_cast<std::mt19937::result_type>(settings.seed)) {}

bool Solver::isBetter(const Node& a, const Node& b) {
  if (a.outcome.isWon() != b.outcome.isWon()) return a.outcome.isWon();
  const long ax = std::lround(a.outcome.x);
  const long bx = std::lround(b.outcome.x);
  if (ax != bx) return ax > bx;
  if (a.plan.getGestures().size() != b.plan.getGestures().size()) {
    return a.plan.getGestures().size() < b.plan.getGestures().size();
  }
  return a.order < b.order;
}

bool Solver::isOpen(const Node& node) const {
  return node.outcome.ran && !node.outcome.isOver() && !node.stuck && node.frames < settings_.maxFrames;
}

int Solver::failureFrame(const Node& node) const {
  if (node.outcome.deathFrame >= 0) return node.outcome.deathFrame;
  if (node.outcome.isOver()) return node.outcome.completeFrame;
  if (node.stuck && node.stuckBy >= 0) return node.stuckBy;
  return node.frames;
}

bool Solver::isTimeUp() const { return GameRunner::isStopped() || std::chrono::steady_clock::now() >= deadline_; }

std::vector<RunOutcome> Solver::play(const std::vector<RunPool::Job>& jobs) {
  std::vector<RunOutcome> outcomes = pool_.playAll(jobs, deadline_);
  for (const RunOutcome& outcome : outcomes) {
    if (!outcome.ran && !outcome.error.empty()) throw std::runtime_error(lastLine(outcome.error));
  }
  return outcomes;
}

void Solver::extend(std::vector<std::size_t> indices) {
  std::vector<RunPool::Job> jobs;
  for (std::size_t index : indices) {
    const Node& node = open_[index];
    jobs.push_back({node.plan, std::min(settings_.maxFrames, node.frames + kHorizon)});
  }
  const std::vector<RunOutcome> outcomes = play(jobs);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (!outcomes[i].ran) return;
    Node& node = open_[indices[i]];
    const bool moved = std::fabs(outcomes[i].x - node.outcome.x) >= 1 || std::fabs(outcomes[i].y - node.outcome.y) >= 1;
    if (!moved && !outcomes[i].isOver()) node.stuck = true;
    node.outcome = outcomes[i];
    node.frames = jobs[i].frames;
  }
}

int Solver::findStuckFrame(const Node& node) {
  // Nothing that happened to the player (a landing, a jump, a pickup) comes after it stopped.
  int lo = node.plan.getGestures().front().getEndFrame();
  for (const auto& event : node.outcome.events) lo = std::max(lo, std::min(event.value("frame", 0), node.frames));
  int hi = node.frames;
  // Each round of runs cut at evenly spaced frames narrows it to the part between two cuts.
  for (int round = 0; round < kProbeRounds && hi - lo > kMinStep; ++round) {
    std::vector<RunPool::Job> jobs;
    for (int cut = 1; cut <= kProbeCuts; ++cut) jobs.push_back({node.plan, lo + (hi - lo) * cut / (kProbeCuts + 1)});
    const std::vector<RunOutcome> outcomes = play(jobs);
    int newLo = jobs.back().frames;
    int newHi = hi;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      if (!outcomes[i].ran) return hi;
      if (std::fabs(outcomes[i].x - node.outcome.x) < 1 && std::fabs(outcomes[i].y - node.outcome.y) < 1) {
        newHi = jobs[i].frames;
        newLo = i == 0 ? lo : jobs[i - 1].frames;
        break;
      }
    }
    lo = newLo;
    hi = newHi;
  }
  return hi;
}

namespace {

// The frames of one reach back from `fail`, no earlier than `earliest`, coarse to fine: each part
// of kPart frames samples the whole stretch, the later ones between the earlier ones (the frames
// in the order of their bit-reversed positions).
std::vector<int> framesOfReach(int reach, int fail, int earliest, int phase) {
  const int hi = reach == 0 ? fail : fail - kLookBack[reach - 1] - 1;
  const int lo = std::max(earliest, fail - kLookBack[reach]);
  if (hi < lo) return {};
  const int step = std::max(kMinStep, (hi - lo + kSlices) / kSlices);
  std::vector<int> frames;
  for (int frame = hi - phase % step; frame >= lo; frame -= step) frames.insert(frames.begin(), frame);
  if (frames.empty()) frames.push_back(lo);
  std::vector<std::pair<unsigned, int>> ranked;
  for (unsigned position = 0; position < frames.size(); ++position) {
    unsigned reversed = 0;
    for (unsigned bit = 0; bit < 8; ++bit) reversed |= ((position >> bit) & 1U) << (7 - bit);
    ranked.emplace_back(reversed, frames[position]);
  }
  std::sort(ranked.begin(), ranked.end());
  for (std::size_t i = 0; i < ranked.size(); ++i) frames[i] = ranked[i].second;
  return frames;
}

}  // namespace

std::vector<Solver::Node> Solver::branch(std::size_t index) {
  const Node parent = open_[index];
  const int fail = failureFrame(parent);
  // The plan's first gesture starts its player; nothing is tried before it.
  const int earliest = parent.plan.getGestures().front().getEndFrame() + kGap;
  const int phase = parent.phase >= 0 ? parent.phase : std::uniform_int_distribution<int>(0, 9999)(random_);
  // The stage names a reach, then a group of gestures, then a part of the reach's frames.
  std::vector<int> frames;
  std::size_t group = 0;
  std::size_t first = 0;
  int stage = parent.stage;
  for (int reach = 0; reach < static_cast<int>(std::size(kLookBack)) && frames.empty(); ++reach) {
    std::vector<int> reachFrames = framesOfReach(reach, fail, earliest, phase);
    const int parts = static_cast<int>((reachFrames.size() + kPart - 1) / kPart);
    const int stages = parts * static_cast<int>(stages_.size());
    if (stage >= stages) {
      stage -= stages;
      continue;
    }
    group = static_cast<std::size_t>(stage / parts);
    first = static_cast<std::size_t>(stage % parts) * kPart;
    frames = std::move(reachFrames);
  }
  if (frames.empty()) {
    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(index));
    return {};
  }
  open_[index].stage++;
  open_[index].phase = phase;

  std::vector<RunPool::Job> jobs;
  for (std::size_t i = first; i < std::min(frames.size(), first + kPart); ++i) {
    for (Gesture gesture : stages_[group]) {
      gesture.frame = frames[i];
      if (!parent.plan.fits(gesture, kGap)) continue;
      jobs.push_back({parent.plan.with(gesture),
                      std::min(settings_.maxFrames, std::max(fail, gesture.getEndFrame()) + kHorizon)});
    }
  }
  const std::vector<RunOutcome> outcomes = play(jobs);
  std::vector<Node> winners;
  const auto parentSignature =
      std::make_tuple(parent.outcome.result, parent.outcome.deathFrame, parent.outcome.completeFrame,
                      std::lround(parent.outcome.x), std::lround(parent.outcome.y));
  std::set<std::tuple<std::string, int, int, long, long>> seen;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (!outcomes[i].ran) break;
    Node child{.plan = jobs[i].plan, .outcome = outcomes[i], .frames = jobs[i].frames, .order = created_++};
    if (child.outcome.isWon()) {
      winners.push_back(child);
      continue;
    }
    // Plans that end the same way lead to the same places; one of them is enough, and none when
    // the gesture changed nothing.
    const auto signature = std::make_tuple(child.outcome.result, child.outcome.deathFrame, child.outcome.completeFrame,
                                           std::lround(child.outcome.x), std::lround(child.outcome.y));
    if (signature == parentSignature || !seen.insert(signature).second) continue;
    if (child.outcome.x > bestX_) {
      bestX_ = child.outcome.x;
      bestFrame_ = failureFrame(child);
    }
    open_.push_back(std::move(child));
  }
  return winners;
}

Solver::Result Solver::prove(const Node& winner) {
  const int frames = winner.outcome.completeFrame + kTail;
  deadline_ = std::max(deadline_, std::chrono::steady_clock::now() + kProofAllowance);
  const RunOutcome replay = play({{winner.plan, frames}}).front();
  if (!replay.ran) return {};
  if (!replay.isSameGameAs(winner.outcome)) {
    throw std::runtime_error("the winning input played differently when replayed: the host is not deterministic");
  }
  Result result;
  result.found = true;
  result.plan = winner.plan;
  result.outcome = replay;
  result.frames = frames;
  result.sport = sport_;
  result.levelName = replay.levelName;
  return result;
}

void Solver::report(bool milestone) {
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  char text[200];
  std::snprintf(text, sizeof text, "solve: %zu runs, %zu plans open, furthest x %.0f (frame %d), %.1f of %g s",
                pool_.getRunCount(), open_.size(), static_cast<double>(bestX_), bestFrame_, elapsed,
                settings_.seconds);
  progress_.show(text, milestone);
}

Solver::Result Solver::solve() {
  started_ = std::chrono::steady_clock::now();
  deadline_ = started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(settings_.seconds));
  Gesture start = tap(160);
  start.frame = kStartFrame;
  const InputPlan root = InputPlan().with(start);
  const int rootFrames = std::min(settings_.maxFrames, kStartFrame + kHorizon);
  const RunOutcome first = play({{root, rootFrames}}).front();
  if (!first.ran) return {};
  sport_ = first.sport;
  stages_ = gesturesFor(sport_);
  open_.push_back(Node{.plan = root, .outcome = first, .frames = rootFrames, .order = created_++});
  bestX_ = first.x;
  bestFrame_ = failureFrame(open_.front());
  if (first.isWon()) return prove(open_.front());

  while (!isTimeUp() && !open_.empty()) {
    std::vector<std::size_t> order(open_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return isBetter(open_[a], open_[b]); });
    Node& top = open_[order.front()];
    if (top.stuck && top.stuckBy < 0) {
      top.stuckBy = findStuckFrame(top);
      continue;
    }
    // A player at rest in a level still going is stuck without playing on to see it.
    if (isOpen(top) && std::fabs(top.outcome.vx) < kRest && std::fabs(top.outcome.vy) < kRest) {
      top.stuck = true;
      continue;
    }
    if (isOpen(top)) {
      // Runs that are still going are played on, a few at once.
      std::vector<std::size_t> going;
      for (std::size_t index : order) {
        if (going.size() < kPlayOnAtOnce && isOpen(open_[index])) going.push_back(index);
      }
      extend(going);
      report(false);
      continue;
    }
    const float before = bestX_;
    std::vector<Node> winners = branch(order.front());
    if (!winners.empty()) {
      const auto best = std::min_element(winners.begin(), winners.end(), [](const Node& a, const Node& b) {
        if (a.outcome.score != b.outcome.score) return a.outcome.score > b.outcome.score;
        if (a.outcome.completeFrame != b.outcome.completeFrame) return a.outcome.completeFrame < b.outcome.completeFrame;
        return a.order < b.order;
      });
      progress_.finish();
      return prove(*best);
    }
    report(bestX_ > before);
  }
  progress_.finish();
  Result result;
  result.sport = sport_;
  result.levelName = first.levelName;
  return result;
}

}  // namespace rptool
