#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace rp {

class ActionManager;
class Node;

// The frame clock of the scene graph. One update() is one frame:
//   1. the per-node updates (Node::update), by priority (lower first), then in registration order;
//   2. the interval callbacks, per target in the order the target first scheduled one, then in
//      the order of scheduling;
//   3. the action manager.
// An interval callback with interval 0 runs every frame. With interval t it runs in each frame in
// which its accumulated time reaches t, at most once per frame; the remainder is carried, so its
// beat does not drift, and the callback receives the time since its previous run, so callers that
// accumulate dt lose nothing. Beats missed in one long frame fold into that frame's single call.
//
// Everything may be scheduled and unscheduled from inside a callback, and targets may be removed or
// destroyed there: a target is kept alive while its callback runs, and whatever is added during a
// frame first runs in the next one. The scheduler holds no lasting reference to its targets; a
// node's destructor unschedules it.
class Scheduler final : public Ref {
 public:
  using Callback = std::function<void(float dt)>;

  // How many times a callback runs after its first run, when it never stops.
  static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
  // A beat (or an action's end) counts as reached within this much time: far below a frame, far
  // above the rounding of summed float frame times, so that 30 steps of a host's 0.0166666 s still
  // reach half a second on the 30th frame.
  static constexpr double kTimeTolerance = 1e-5;

  Scheduler();
  ~Scheduler() override;

  // Calls target->update(dt) every frame. Scheduling it again changes its priority.
  void scheduleUpdate(Node* target, int priority, bool paused);
  void unscheduleUpdate(Node* target);
  // Runs `callback` every `interval` seconds (0: every frame), first after `delay` seconds when
  // `delay` is positive, in all 1 + `repeat` times. `key` names the callback within its target;
  // scheduling a key again keeps its timing and takes the new callback, interval and repeat count.
  void schedule(const std::string& key, Node* target, Callback callback, float interval, unsigned repeat, float delay,
                bool paused);
  void unschedule(const std::string& key, Node* target);
  bool isScheduled(const std::string& key, const Node* target) const;
  bool isUpdateScheduled(const Node* target) const;
  // The target's update and all its interval callbacks.
  void unscheduleAllForTarget(Node* target);
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;
  void update(float dt);
  ActionManager* getActionManager() const { return actionManager_.get(); }

 private:
  struct UpdateEntry {
    Node* target;
    int priority;
    bool paused;
    bool removed;
    std::uint64_t frame;
  };
  struct Timer {
    std::string key;
    Callback callback;
    double interval;
    unsigned repeat;
    double delay;
    double phase;
    double sinceLastRun;
    unsigned runs;
    bool removed;
    std::uint64_t frame;
  };
  struct TimerTarget {
    Node* target;
    bool paused;
    bool removed;
    std::vector<std::unique_ptr<Timer>> timers;
  };
  using UpdateList = std::list<UpdateEntry>;
  using TimerTargetList = std::list<TimerTarget>;

  std::uint64_t stamp() const { return inFrame_ ? frame_ : 0; }
  static Timer* findTimer(const TimerTarget& timers, const std::string& key);
  void removeUpdate(UpdateList::iterator entry);
  void removeTimer(TimerTargetList::iterator timers, std::size_t index);
  void removeTimerTarget(TimerTargetList::iterator timers);
  void runTimer(Timer& timer, float dt);
  void sweep();

  UpdateList updates_;
  std::unordered_map<const Node*, UpdateList::iterator> updateIndex_;
  TimerTargetList timerTargets_;
  std::unordered_map<const Node*, TimerTargetList::iterator> timerIndex_;
  RefPtr<ActionManager> actionManager_;
  std::uint64_t frame_ = 0;
  bool inFrame_ = false;
  bool needsSweep_ = false;
};

}  // namespace rp
