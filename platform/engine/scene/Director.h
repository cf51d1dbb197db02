#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Touch.h"

namespace rp {

class ActionManager;
class Layer;
class Scene;
class Scheduler;

// How a design resolution maps onto the frame. Show all: the whole design area is visible at one
// scale, min(frame width / design width, frame height / design height), centred and letterboxed.
enum class ResolutionPolicy { kShowAll };

// The projection the renderer draws with; ours is 2D only.
enum class Projection { k2D };

// The one director of the process: it runs the scene, steps the frame loop the host drives, knows
// the window's metrics and hands input to the layers.
//
// Metrics: the host gives the frame size in pixels; the window in points is the frame divided by
// the content scale factor until a design resolution is set, then the design size. The window in
// pixels is the window in points times the content scale factor. View coordinates are the host's:
// pixels of the frame, origin at the top left.
//
// Input delivery order, per touch event:
//   1. each touch of the event, in the host's order: when it begins, it is offered to the one-by-one
//      layers by touch priority (lower first), equal priorities in the order the layers started
//      receiving touches, until one claims it; later events of a claimed touch go to its claimant
//      only;
//   2. the touches nobody claimed, as one set, to every all-at-once layer in the order the layers
//      started receiving touches (became enabled while running, or entered while enabled). An
//      event with no such touches calls nobody.
// Tilt and the back key go to every layer that enabled them, in the order the layers started
// receiving them. A layer receives only while it runs as part of the running scene; layers that
// stop receiving during a delivery are skipped from then on. Input arrives whenever the host sends
// it, also while the frame loop is paused or stopped.
class Director final {
 public:
  struct TouchPoint {
    int id = 0;
    float x = 0;
    float y = 0;
  };
  using Matrix4 = std::array<float, 16>;

  static constexpr double kDefaultAnimationInterval = 1.0 / 60;
  // Until the host says otherwise, the frame is the game's design screen.
  static constexpr Size kDefaultFrameSize{480, 320};

  static Director* shared();
  Director();
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // Scenes. The first scene enters at once; later ones replace the running scene at the end of
  // the current frame loop pass, so that a scene is never torn down under its own callbacks.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return runningScene_.get(); }

  // The frame loop. One mainLoop(dt) is one frame: the scheduler (updates, interval callbacks,
  // actions) unless paused, then the pending scene switch, then the autorelease pool's drain.
  // Nothing happens while the loop is stopped. Negative dt counts as 0.
  void mainLoop(float dt);
  void startAnimation() { animating_ = true; }
  void stopAnimation() { animating_ = false; }
  bool isAnimating() const { return animating_; }
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Frames the loop ran (stopped calls do not count).
  std::uint64_t getTotalFrames() const { return totalFrames_; }
  // The pace the host should call mainLoop at, in seconds.
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return animationInterval_; }
  void setDisplayStats(bool display) { displayStats_ = display; }
  bool isDisplayStats() const { return displayStats_; }
  // The game asks for its screen to close; the host closes it when it sees the request. The scene
  // stays, so that the game can be entered again.
  void end() { endRequested_ = true; }
  // True once per end() call.
  bool takeEndRequest();
  // Our desktop host has no high-resolution mode, so this never enables one and always reports
  // false; the content scale factor is unchanged.
  bool enableRetinaDisplay(bool enabled);

  // Metrics.
  void setFrameSize(float width, float height);
  Size getFrameSize() const { return frameSize_; }
  void setContentScaleFactor(float factor);
  float getContentScaleFactor() const { return contentScaleFactor_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getWinSize() const { return winSize_; }
  Size getWinSizeInPixels() const;
  // Show all keeps the whole design area in view, so the visible part is all of it.
  Size getVisibleSize() const { return winSize_; }
  Point getVisibleOrigin() const { return {}; }
  // Where the design area lands on the frame, in frame pixels with the origin at the bottom left:
  // the renderer's viewport.
  Rect getViewportRect() const { return viewport_; }
  // View coordinates to design coordinates (origin at the bottom left).
  Point convertToGL(Point locationInView) const;
  void setProjection(Projection projection) { projection_ = projection; }
  Projection getProjection() const { return projection_; }
  // Column-major orthographic projection of the design area, x in [0, width], y in [0, height],
  // z in [−1024, 1024].
  Matrix4 getProjectionMatrix() const;

  // Input from the host.
  void handleTouchesBegan(const std::vector<TouchPoint>& points);
  void handleTouchesMoved(const std::vector<TouchPoint>& points);
  void handleTouchesEnded(const std::vector<TouchPoint>& points);
  void handleTouchesCancelled(const std::vector<TouchPoint>& points);
  void handleAcceleration(double x, double y, double z, double timestamp);
  void handleKeyBack();

  Scheduler* getScheduler() const { return scheduler_.get(); }
  ActionManager* getActionManager() const;

  // Back to the state of a fresh process, for tests: the running scene exits and is cleaned up,
  // a new scheduler replaces the old one, every setting returns to its default and the autorelease
  // pool is drained.
  void reset();

 private:
  friend class Layer;

  enum class Input { kTouch, kAccelerometer, kKeypad };
  enum class Phase { kBegan, kMoved, kEnded, kCancelled };
  struct TrackedTouch {
    RefPtr<Touch> touch;
    bool claimed = false;
    // Cleared when the claimant stops receiving; the touch stays claimed.
    Layer* claimant = nullptr;
  };

  void addReceiver(Layer* layer, Input input);
  void removeReceiver(Layer* layer, Input input);
  void removeReceiver(Layer* layer);
  std::vector<Layer*>& receivers(Input input);
  bool isReceiving(Layer* layer, Input input);
  std::vector<RefPtr<Layer>> currentReceivers(Input input);
  void updateMetrics();
  void setNextScene();
  void handleTouches(Phase phase, const std::vector<TouchPoint>& points);
  void dispatchTouches(Phase phase, const std::vector<TrackedTouch*>& touches);

  RefPtr<Scene> runningScene_;
  RefPtr<Scene> nextScene_;
  RefPtr<Scheduler> scheduler_;
  bool animating_ = true;
  bool paused_ = false;
  bool displayStats_ = false;
  bool endRequested_ = false;
  std::uint64_t totalFrames_ = 0;
  double animationInterval_ = kDefaultAnimationInterval;
  Projection projection_ = Projection::k2D;
  Size frameSize_ = kDefaultFrameSize;
  float contentScaleFactor_ = 1;
  bool hasDesignResolution_ = false;
  Size designSize_;
  Size winSize_;
  float viewScale_ = 1;
  Rect viewport_;
  std::map<int, TrackedTouch> touches_;
  std::vector<Layer*> touchReceivers_;
  std::vector<Layer*> accelerometerReceivers_;
  std::vector<Layer*> keypadReceivers_;
};

}  // namespace rp
