/*
 * Runs the frame loop and links the host to the scene graph. Each frame advances the scheduler,
 * then swaps in a waiting scene, then drains the autorelease pool. Changes to the frame size,
 * scale factor or design size go through updateMetrics, whose window size, scale and viewport
 * serve both the projection and the conversion of touches. Input reaches layers that are
 * registered for it and sit in the tree of the running scene; this is checked again before a layer
 * is offered new input, because handlers can change both.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionFade.h"

namespace rp {

// Never destroyed: nodes may outlive every other static at exit, and their destructors reach the
// director, so it must not go before them.
Director* Director::shared() {
  static Director* const director = new Director();
  return director;
}

// Metrics are derived here too, so they can be read before the host sets a size.
Director::Director() : scheduler_(makeRef<Scheduler>()) { updateMetrics(); }

Director::~Director() = default;

ActionManager* Director::getActionManager() const { return scheduler_->getActionManager(); }

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (runningScene_) {
    replaceScene(scene);
    return;
  }
  // Stored before onEnter, so code called from there already sees this scene as the running one.
  runningScene_ = scene;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  if (!runningScene_) {
    runWithScene(scene);
    return;
  }
  // The swap waits until mainLoop has finished the scheduler update, so a callback can ask for it
  // without its own scene being taken down under it. The last request in a frame wins, and asking
  // for the running scene cancels a waiting one.
  nextScene_ = scene == runningScene_.get() ? nullptr : scene;
}

// Needs a waiting scene, which mainLoop checks. The local references keep both scenes alive
// through the callbacks below.
void Director::setNextScene() {
  RefPtr<Scene> next = std::move(nextScene_);
  RefPtr<Scene> previous = std::move(runningScene_);
  // A fade shows the outgoing scene until its end, and takes it down itself.
  const auto* transition = dynamic_cast<const TransitionFade*>(next.get());
  const bool previousStaysForFade = transition && transition->getOutScene() == previous.get();
  if (previous && !previousStaysForFade) {
    if (previous->isRunning()) previous->onExit();
    previous->cleanup();
  }
  // Set before onEnter, so a replaceScene call made there is queued for the next frame.
  runningScene_ = next;
  // The incoming scene of a finished fade has been running since the fade began.
  if (!next->isRunning()) next->onEnter();
  next->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt) {
  if (!animating_) return;
  ++totalFrames_;
  // Pausing stops the scheduler only; scene swaps and the pool drain go on. A negative step, as
  // from a clock set back, counts as 0.
  if (!paused_) scheduler_->update(std::max(dt, 0.0f));
  if (nextScene_) setNextScene();
  // Drained last, so autoreleased objects stay usable until the end of the frame.
  AutoreleasePool::shared().drain();
}

void Director::setAnimationInterval(double seconds) {
  if (seconds > 0) animationInterval_ = seconds;
}

// Reading clears the request, so the host sees each one once.
bool Director::takeEndRequest() { return std::exchange(endRequested_, false); }

bool Director::enableRetinaDisplay(bool) { return false; }

void Director::setFrameSize(float width, float height) {
  // The previous size stays in force; a zero size would lead to divisions by zero in the metrics
  // and touch conversion.
  if (width <= 0 || height <= 0) {
    log("Director: frame size %gx%g ignored", width, height);
    return;
  }
  frameSize_ = {width, height};
  updateMetrics();
}

void Director::setContentScaleFactor(float factor) {
  if (factor <= 0) return;
  contentScaleFactor_ = factor;
  updateMetrics();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
  if (width <= 0 || height <= 0) {
    log("Director: design resolution %gx%g ignored", width, height);
    return;
  }
  hasDesignResolution_ = true;
  designSize_ = {width, height};
  updateMetrics();
}

void Director::updateMetrics() {
  if (!hasDesignResolution_) {
    // With no design size the window is the frame in points: a 960x640 frame at factor 2 gives
    // 480x320, and the viewport fills the frame.
    winSize_ = {frameSize_.width / contentScaleFactor_, frameSize_.height / contentScaleFactor_};
    viewScale_ = contentScaleFactor_;
    viewport_ = {0, 0, frameSize_.width, frameSize_.height};
    return;
  }
  winSize_ = designSize_;
  // The smaller ratio makes the whole design area fit, centred with bars on the other axis. A
  // 480x320 design in a 1920x1080 frame has ratios 4 and 3.375; at 3.375 it covers 1620x1080, with
  // 150 left free on each side.
  viewScale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
  const float width = designSize_.width * viewScale_;
  const float height = designSize_.height * viewScale_;
  viewport_ = {(frameSize_.width - width) / 2, (frameSize_.height - height) / 2, width, height};
}

// Uses the content scale factor, not the view scale, so with a design resolution the result does
// not follow the frame size.
Size Director::getWinSizeInPixels() const {
  return {winSize_.width * contentScaleFactor_, winSize_.height * contentScaleFactor_};
}

Point Director::convertToGL(Point locationInView) const {
  // The host measures y down from the top of the frame, while the viewport is placed from the
  // bottom. With a 480x320 design in a 1920x1080 frame, the view point (960, 540) becomes (240,
  // 160). Points on the bars give coordinates outside the window.
  const float viewportTopInView = frameSize_.height - viewport_.getMaxY();
  return {(locationInView.x - viewport_.getMinX()) / viewScale_,
          winSize_.height - (locationInView.y - viewportTopInView) / viewScale_};
}

Director::Matrix4 Director::getProjectionMatrix() const {
  constexpr float kNear = -1024;
  constexpr float kFar = 1024;
  // Column-major, with the translation in elements 12 to 14. It maps x from 0 to the window width,
  // and y from 0 to its height, onto -1 to 1.
  Matrix4 m{};
  m[0] = 2 / winSize_.width;
  m[5] = 2 / winSize_.height;
  m[10] = -2 / (kFar - kNear);
  m[12] = -1;
  m[13] = -1;
  m[14] = -(kFar + kNear) / (kFar - kNear);
  m[15] = 1;
  return m;
}

std::vector<Layer*>& Director::receivers(Input input) {
  switch (input) {
    case Input::kTouch:
      return touchReceivers_;
    case Input::kAccelerometer:
      return accelerometerReceivers_;
    case Input::kKeypad:
      break;
  }
  return keypadReceivers_;
}

void Director::addReceiver(Layer* layer, Input input) {
  auto& list = receivers(input);
  // A layer is listed once however often it registers, so it gets each event once.
  if (std::find(list.begin(), list.end(), layer) == list.end()) list.push_back(layer);
}

void Director::removeReceiver(Layer* layer, Input input) {
  std::erase(receivers(input), layer);
  if (input != Input::kTouch) return;
  for (auto& [id, tracked] : touches_) {
    // The claimant is a plain pointer and must not outlast the layer. The claimed flag stays set,
    // so the rest of the touch does not pass to other layers.
    if (tracked.claimant == layer) tracked.claimant = nullptr;
  }
}

void Director::removeReceiver(Layer* layer) {
  removeReceiver(layer, Input::kTouch);
  removeReceiver(layer, Input::kAccelerometer);
  removeReceiver(layer, Input::kKeypad);
}

namespace {

const Node* rootOf(const Node* node) {
  while (node->getParent()) node = node->getParent();
  return node;
}

}  // namespace

bool Director::isReceiving(Layer* layer, Input input) {
  const auto& list = receivers(input);
  return runningScene_ && std::find(list.begin(), list.end(), layer) != list.end() &&
         rootOf(layer) == runningScene_.get();
}

// Returns a snapshot that holds references, so handlers may register, remove or release layers
// while the caller walks it.
std::vector<RefPtr<Layer>> Director::currentReceivers(Input input) {
  std::vector<RefPtr<Layer>> result;
  for (Layer* layer : receivers(input)) {
    if (isReceiving(layer, input)) result.emplace_back(layer);
  }
  return result;
}

void Director::handleTouchesBegan(const std::vector<TouchPoint>& points) { handleTouches(Phase::kBegan, points); }
void Director::handleTouchesMoved(const std::vector<TouchPoint>& points) { handleTouches(Phase::kMoved, points); }
void Director::handleTouchesEnded(const std::vector<TouchPoint>& points) { handleTouches(Phase::kEnded, points); }
void Director::handleTouchesCancelled(const std::vector<TouchPoint>& points) {
  handleTouches(Phase::kCancelled, points);
}

// A touch that begins with the id of one still down replaces it (the host lost its end); moves and
// ends of ids that are not down are dropped.
void Director::handleTouches(Phase phase, const std::vector<TouchPoint>& points) {
  std::vector<TrackedTouch*> tracked;
  for (const TouchPoint& point : points) {
    const Point inView(point.x, point.y);
    const Point location = convertToGL(inView);
    TrackedTouch* touch = nullptr;
    if (phase == Phase::kBegan) {
      touch = &touches_[point.id];
      *touch = TrackedTouch{makeRef<Touch>(point.id, inView, location)};
    } else if (auto found = touches_.find(point.id); found != touches_.end()) {
      touch = &found->second;
      touch->touch->moveTo(inView, location);
    }
    // An id that occurs twice in one call is dispatched once, at its last position.
    if (touch && std::find(tracked.begin(), tracked.end(), touch) == tracked.end()) tracked.push_back(touch);
  }
  // Kept alive for the handlers even when a nested event ends them.
  std::vector<RefPtr<Touch>> keep;
  for (TrackedTouch* touch : tracked) keep.push_back(touch->touch);
  dispatchTouches(phase, tracked);
  if (phase == Phase::kEnded || phase == Phase::kCancelled) {
    for (const RefPtr<Touch>& touch : keep) {
      auto found = touches_.find(touch->getId());
      // A handler may have begun a new touch under the same id; comparing the objects keeps that
      // one.
      if (found != touches_.end() && found->second.touch == touch) touches_.erase(found);
    }
  }
}

// Offers each new touch to the one-by-one layers in ascending priority until one claims it by
// returning true; later phases go to that layer alone. Touches nobody claimed are gathered and
// sent together to the all-at-once layers.
void Director::dispatchTouches(Phase phase, const std::vector<TrackedTouch*>& touches) {
  if (touches.empty()) return;
  // Indexed by phase, so the order must match that of Phase.
  static constexpr Event::Type kTypes[] = {Event::Type::kTouchesBegan, Event::Type::kTouchesMoved,
                                           Event::Type::kTouchesEnded, Event::Type::kTouchesCancelled};
  Event event(kTypes[static_cast<int>(phase)]);
  const std::vector<RefPtr<Layer>> layers = currentReceivers(Input::kTouch);
  std::vector<RefPtr<Layer>> oneByOne;
  for (const RefPtr<Layer>& layer : layers) {
    if (layer->getTouchMode() == Layer::TouchMode::kOneByOne) oneByOne.push_back(layer);
  }
  // The sort is stable, so layers of equal priority keep the order in which they registered.
  std::stable_sort(oneByOne.begin(), oneByOne.end(),
                   [](const RefPtr<Layer>& a, const RefPtr<Layer>& b) { return a->getTouchPriority() < b->getTouchPriority(); });

  TouchSet unclaimed;
  for (TrackedTouch* tracked : touches) {
    Touch* touch = tracked->touch.get();
    if (phase == Phase::kBegan) {
      for (const RefPtr<Layer>& layer : oneByOne) {
        // An earlier handler may have removed this layer or changed its mode since the snapshot.
        if (!isReceiving(layer.get(), Input::kTouch) || layer->getTouchMode() != Layer::TouchMode::kOneByOne) continue;
        if (layer->ccTouchBegan(touch, &event)) {
          tracked->claimed = true;
          tracked->claimant = layer.get();
          break;
        }
      }
    } else if (tracked->claimant) {
      // Holds the layer through its handler, which may remove it.
      RefPtr<Layer> claimant(tracked->claimant);
      if (phase == Phase::kMoved) claimant->ccTouchMoved(touch, &event);
      if (phase == Phase::kEnded) claimant->ccTouchEnded(touch, &event);
      if (phase == Phase::kCancelled) claimant->ccTouchCancelled(touch, &event);
    }
    // Tests the flag rather than the claimant, which is null once the claiming layer has been
    // removed.
    if (!tracked->claimed) unclaimed.push_back(touch);
  }
  if (unclaimed.empty()) return;

  for (const RefPtr<Layer>& layer : layers) {
    if (layer->getTouchMode() != Layer::TouchMode::kAllAtOnce || !isReceiving(layer.get(), Input::kTouch)) continue;
    switch (phase) {
      case Phase::kBegan:
        layer->ccTouchesBegan(unclaimed, &event);
        break;
      case Phase::kMoved:
        layer->ccTouchesMoved(unclaimed, &event);
        break;
      case Phase::kEnded:
        layer->ccTouchesEnded(unclaimed, &event);
        break;
      case Phase::kCancelled:
        layer->ccTouchesCancelled(unclaimed, &event);
        break;
    }
  }
}

void Director::handleAcceleration(double x, double y, double z, double timestamp) {
  const Acceleration acceleration{x, y, z, timestamp};
  for (const RefPtr<Layer>& layer : currentReceivers(Input::kAccelerometer)) {
    if (isReceiving(layer.get(), Input::kAccelerometer)) layer->didAccelerate(acceleration);
  }
}

void Director::handleKeyBack() {
  for (const RefPtr<Layer>& layer : currentReceivers(Input::kKeypad)) {
    if (isReceiving(layer.get(), Input::kKeypad)) layer->keyBackClicked();
  }
}

void Director::reset() {
  RefPtr<Scene> running = std::move(runningScene_);
  if (running) {
    if (running->isRunning()) running->onExit();
    running->cleanup();
  }
  // Releases the scene here, so nodes destroyed with it still find the old scheduler and receiver
  // lists.
  running.reset();
  nextScene_.reset();
  touches_.clear();
  touchReceivers_.clear();
  accelerometerReceivers_.clear();
  keypadReceivers_.clear();
  scheduler_ = makeRef<Scheduler>();
  animating_ = true;
  paused_ = false;
  displayStats_ = false;
  endRequested_ = false;
  totalFrames_ = 0;
  animationInterval_ = kDefaultAnimationInterval;
  projection_ = Projection::k2D;
  frameSize_ = kDefaultFrameSize;
  contentScaleFactor_ = 1;
  hasDesignResolution_ = false;
  designSize_ = {};
  updateMetrics();
  // Objects autoreleased during the teardown go now instead of waiting for the next frame.
  AutoreleasePool::shared().drain();
}

}  // namespace rp
