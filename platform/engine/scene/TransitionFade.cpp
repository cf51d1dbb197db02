/*
 * Runs the incoming and outgoing scenes side by side while elapsed time is turned into an overlay
 * opacity. update() passes two one-way points, the visibility switch at half time and the handover
 * to the director at the end; onExit() and cleanup() read finished_ to tell a completed fade from
 * an interrupted one.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace rp {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  // The other methods use inScene_ unchecked, so a null scene stops here.
  if (!scene) return nullptr;
  return initialized(new TransitionFade(duration, scene, Director::shared()->getRunningScene(), color));
}

TransitionFade::TransitionFade(float duration, Scene* inScene, Scene* outScene, const Color3B& color)
    : inScene_(inScene), outScene_(outScene), duration_(std::max(duration, 0.0f)), color_(color) {}

void TransitionFade::onEnter() {
  Scene::onEnter();
  scheduleUpdate();
  // The incoming scene enters now but stays hidden until the halfway switch.
  inScene_->setVisible(false);
  if (!inScene_->isRunning()) inScene_->onEnter();
}

void TransitionFade::onExit() {
  Scene::onExit();
  if (outScene_) {
    if (outScene_->isRunning()) outScene_->onExit();
    outScene_->setVisible(true);
  }
  // Replaced before its end: the incoming scene never takes over.
  if (!finished_) {
    if (inScene_->isRunning()) inScene_->onExit();
    inScene_->setVisible(true);
  }
}

void TransitionFade::cleanup() {
  Scene::cleanup();
  if (outScene_) outScene_->cleanup();
  // After a completed fade the incoming scene lives on, so it must not be cleaned up.
  if (!finished_) inScene_->cleanup();
}

float TransitionFade::getProgress() const {
  if (duration_ <= 0 || elapsed_ + Scheduler::kTimeTolerance >= duration_) return 1;
  return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

std::uint8_t TransitionFade::getOverlayOpacity() const {
  const float progress = getProgress();
  // Progress 0.25 and 0.75 both give cover 0.5, hence opacity 128; 0.5 gives 255.
  const float cover = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
  return static_cast<std::uint8_t>(std::lround(255 * cover));
}

void TransitionFade::update(float dt) {
  elapsed_ += dt;
  const float progress = getProgress();
  if (!switched_ && progress >= 0.5f) {
    switched_ = true;
    if (outScene_) outScene_->setVisible(false);
    inScene_->setVisible(true);
  }
  if (!finished_ && progress >= 1) {
    // Set before the replacement, so that the exit it brings about leaves the incoming scene
    // running. One long step can pass both points in a single call.
    finished_ = true;
    unscheduleUpdate();
    Director::shared()->replaceScene(inScene_.get());
  }
}

}  // namespace rp
