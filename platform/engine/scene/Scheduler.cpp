/*
 * Drives node updates, keyed timers and the action manager from one update() call per frame. Each
 * target is held in a list, which fixes the running order, and in an index map, which finds its
 * entry without a search. While inFrame_ is set, removals take the entry out of the index or mark
 * it but leave the list intact, and additions carry the current frame number so that the running
 * pass skips them. sweep() then erases what was marked, after the pass has ended.
 */
#include "engine/scene/Scheduler.h"

#include <cmath>
#include <iterator>

#include "engine/scene/ActionManager.h"
#include "engine/scene/Node.h"

namespace rp {

Scheduler::Scheduler() : actionManager_(makeRef<ActionManager>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
  if (!target) return;
  auto found = updateIndex_.find(target);
  if (found != updateIndex_.end()) {
    if (found->second->priority == priority) {
      // Keeps the entry's place in the order; only the pause state is taken over.
      found->second->paused = paused;
      return;
    }
    removeUpdate(found->second);
  }
  // Equal priorities keep registration order: the new entry goes after every entry not above it.
  auto position = updates_.end();
  while (position != updates_.begin() && std::prev(position)->priority > priority) --position;
  // With priorities 0, 0, 5 in the list, a new 0 lands just before the 5. The stamp is the current
  // frame number during a frame and 0 outside one; frame_ is at least 1 in a pass, so 0 never
  // holds an entry back.
  auto entry = updates_.insert(position, UpdateEntry{target, priority, paused, false, stamp()});
  updateIndex_[target] = entry;
}

void Scheduler::unscheduleUpdate(Node* target) {
  auto found = updateIndex_.find(target);
  if (found != updateIndex_.end()) removeUpdate(found->second);
}

// During a frame entries are only marked, so that the pass keeps walking valid entries; the sweep
// after the frame erases them.
void Scheduler::removeUpdate(UpdateList::iterator entry) {
  // The index forgets the target at once, even when the entry is only marked, so the target can be
  // scheduled again within the same frame and gets a fresh entry.
  updateIndex_.erase(entry->target);
  if (inFrame_) {
    entry->removed = true;
    needsSweep_ = true;
  } else {
    updates_.erase(entry);
  }
}

Scheduler::Timer* Scheduler::findTimer(const TimerTarget& timers, const std::string& key) {
  for (auto& timer : timers.timers) {
    // Marked timers are passed over: a key unscheduled during a frame and scheduled again becomes
    // a new timer beside the old one.
    if (!timer->removed && timer->key == key) return timer.get();
  }
  return nullptr;
}

void Scheduler::schedule(const std::string& key, Node* target, Callback callback, float interval, unsigned repeat,
                         float delay, bool paused) {
  if (!target || !callback) return;
  auto found = timerIndex_.find(target);
  if (found == timerIndex_.end()) {
    auto added = timerTargets_.insert(timerTargets_.end(), TimerTarget{target, paused, false, {}});
    found = timerIndex_.emplace(target, added).first;
  }
  TimerTarget& timers = *found->second;
  // The pause state belongs to the target, so this pauses or resumes its other timers too.
  timers.paused = paused;
  const double checkedInterval = interval > 0 ? interval : 0;
  // An existing timer keeps its phase, pending delay and run count, and the `delay` argument is
  // ignored. Runs already made count against the new `repeat`.
  if (Timer* timer = findTimer(timers, key)) {
    timer->callback = std::move(callback);
    timer->interval = checkedInterval;
    timer->repeat = repeat;
    return;
  }
  // Timers are allocated singly so that the reference update() holds to the running one survives
  // when its callback adds more and the vector reallocates.
  timers.timers.push_back(std::make_unique<Timer>(Timer{key, std::move(callback), checkedInterval, repeat,
                                                        delay > 0 ? delay : 0, 0, 0, 0, false, stamp()}));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
  auto found = timerIndex_.find(target);
  if (found == timerIndex_.end()) return;
  auto& timers = found->second->timers;
  for (std::size_t i = 0; i < timers.size(); ++i) {
    if (!timers[i]->removed && timers[i]->key == key) {
      removeTimer(found->second, i);
      return;
    }
  }
}

void Scheduler::removeTimer(TimerTargetList::iterator timers, std::size_t index) {
  // The index must stay valid for the loop in update(), so nothing shifts during a frame; a target
  // left without live timers is dropped by the sweep.
  if (inFrame_) {
    timers->timers[index]->removed = true;
    needsSweep_ = true;
    return;
  }
  timers->timers.erase(timers->timers.begin() + static_cast<std::ptrdiff_t>(index));
  if (timers->timers.empty()) removeTimerTarget(timers);
}

void Scheduler::removeTimerTarget(TimerTargetList::iterator timers) {
  // Must come before the list erase, which would destroy the `target` read here.
  timerIndex_.erase(timers->target);
  if (inFrame_) {
    timers->removed = true;
    needsSweep_ = true;
  } else {
    timerTargets_.erase(timers);
  }
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
  auto found = timerIndex_.find(target);
  return found != timerIndex_.end() && findTimer(*found->second, key) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
  return updateIndex_.count(target) != 0;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
  unscheduleUpdate(target);
  auto found = timerIndex_.find(target);
  if (found != timerIndex_.end()) removeTimerTarget(found->second);
}

void Scheduler::pauseTarget(Node* target) {
  if (auto found = updateIndex_.find(target); found != updateIndex_.end()) found->second->paused = true;
  if (auto found = timerIndex_.find(target); found != timerIndex_.end()) found->second->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
  if (auto found = updateIndex_.find(target); found != updateIndex_.end()) found->second->paused = false;
  if (auto found = timerIndex_.find(target); found != timerIndex_.end()) found->second->paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
  // The update entry answers first; the timers' state counts only for a target without one, and an
  // unknown target is not paused.
  if (auto found = updateIndex_.find(target); found != updateIndex_.end()) return found->second->paused;
  if (auto found = timerIndex_.find(target); found != timerIndex_.end()) return found->second->paused;
  return false;
}

// Runs only inside a frame, where removal merely marks, so `timer` stays valid even if its
// callback unschedules it.
void Scheduler::runTimer(Timer& timer, float dt) {
  timer.sinceLastRun += dt;
  // Until its first run a delayed timer counts towards the delay, then towards its interval.
  double& beat = timer.delay > 0 ? timer.delay : timer.interval;
  if (beat > 0) {
    timer.phase += dt;
    if (timer.phase + kTimeTolerance < beat) return;
    // Subtract before clearing the delay: `beat` may refer to timer.delay. With interval 0.5 and
    // steps of 0.3, the second step reaches 0.6, runs the callback with 0.6 and carries 0.1.
    timer.phase -= beat;
    timer.delay = 0;
    // A single step of 1.3 at interval 0.5 leaves 0.8, which folds to 0.3: one call, and the beat
    // is kept.
    if (timer.interval > 0 && timer.phase >= timer.interval) timer.phase = std::fmod(timer.phase, timer.interval);
  }
  const float elapsed = static_cast<float>(timer.sinceLastRun);
  timer.sinceLastRun = 0;
  ++timer.runs;
  // The callback may schedule its own key again, which replaces timer.callback while it runs.
  const Callback callback = timer.callback;
  callback(elapsed);
  // `repeat` counts the runs after the first, so 0 stops after one run and 2 after three.
  if (!timer.removed && timer.repeat != kRepeatForever && timer.runs > timer.repeat) {
    timer.removed = true;
    needsSweep_ = true;
  }
}

void Scheduler::update(float dt) {
  ++frame_;
  inFrame_ = true;
  actionManager_->beginFrame();
  for (UpdateEntry& entry : updates_) {
    // The list may grow during the pass, and the loop does reach appended entries; the frame stamp
    // is what defers them.
    if (entry.removed || entry.paused || entry.frame == frame_) continue;
    // Holds the target until its update returns, even if that update drops the last other
    // reference.
    RefPtr<Node> keepTarget(entry.target);
    entry.target->update(dt);
  }
  for (TimerTarget& timers : timerTargets_) {
    if (timers.removed || timers.paused) continue;
    RefPtr<Node> keepTarget(timers.target);
    // Walks by index and tests size, removal and pause again on every step, since each callback
    // can change them.
    for (std::size_t i = 0; i < timers.timers.size() && !timers.removed && !timers.paused; ++i) {
      Timer& timer = *timers.timers[i];
      if (timer.removed || timer.frame == frame_) continue;
      runTimer(timer, dt);
    }
  }
  // Still within the frame, so whatever actions schedule or unschedule is deferred in the same
  // way.
  actionManager_->update(dt);
  inFrame_ = false;
  if (needsSweep_) sweep();
}

void Scheduler::sweep() {
  needsSweep_ = false;
  updates_.remove_if([](const UpdateEntry& entry) { return entry.removed; });
  for (auto it = timerTargets_.begin(); it != timerTargets_.end();) {
    auto& timers = it->timers;
    std::erase_if(timers, [](const std::unique_ptr<Timer>& timer) { return timer->removed; });
    // Only a target not yet marked is erased from the index here. A marked one has already left
    // it, and the index may now hold a newer entry for the same node, which must survive.
    if (!it->removed && timers.empty()) {
      timerIndex_.erase(it->target);
      it->removed = true;
    }
    it = it->removed ? timerTargets_.erase(it) : std::next(it);
  }
}

}  // namespace rp
