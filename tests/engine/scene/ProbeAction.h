#pragma once

#include <functional>

#include "engine/scene/FiniteTimeAction.h"

namespace scenetest {

// Counts its steps and stops, finishes after `steps` steps (never when `steps` is 0) and runs
// `onStep` in each step, which lets tests act from inside the action pass.
class ProbeAction final : public rp::FiniteTimeAction {
 public:
  explicit ProbeAction(int steps, std::function<void()> onStep = {})
      : FiniteTimeAction(0), steps_(steps), onStep_(std::move(onStep)) {}

  double advance(double dt) override {
    ++stepped_;
    elapsed_ += dt;
    if (onStep_) onStep_();
    if (steps_ > 0 && stepped_ >= steps_) markDone();
    return 0;
  }
  void stop() override {
    ++stops_;
    FiniteTimeAction::stop();
  }

  int stepped() const { return stepped_; }
  int stops() const { return stops_; }
  double elapsed() const { return elapsed_; }

 private:
  int steps_;
  std::function<void()> onStep_;
  int stepped_ = 0;
  int stops_ = 0;
  double elapsed_ = 0;
};

}  // namespace scenetest
