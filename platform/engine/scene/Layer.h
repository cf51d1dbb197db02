#pragma once

#include "engine/scene/Acceleration.h"
#include "engine/scene/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace rp {

// A node that receives input: touches, tilt and the back key, each once enabled. It receives while
// it is enabled, running, and part of the director's running scene (so nothing reaches a scene that
// is being faded in or out); visibility plays no part. The director documents the delivery order.
//
// A layer is the window's size and pivots about its lower-left corner (anchor (0, 0)), so scaling
// it leaves its origin in place; its position places that corner.
class Layer : public Node {
 public:
  // All at once: the touch handlers get every touch of an event that no one-by-one layer holds.
  // One by one: the layer is offered each new touch alone and keeps the ones it claims.
  enum class TouchMode { kAllAtOnce, kOneByOne };

  static Layer* create();
  Layer();
  ~Layer() override;

  void onEnter() override;
  void onExit() override;
  virtual void ccTouchesBegan(const TouchSet& touches, Event* event);
  virtual void ccTouchesMoved(const TouchSet& touches, Event* event);
  virtual void ccTouchesEnded(const TouchSet& touches, Event* event);
  virtual void ccTouchesCancelled(const TouchSet& touches, Event* event);
  // One by one: returning true claims the touch. Its later events then come to this layer alone
  // (below) and no other layer sees it, also when this layer stops receiving before it ends.
  virtual bool ccTouchBegan(Touch* touch, Event* event);
  virtual void ccTouchMoved(Touch* touch, Event* event);
  virtual void ccTouchEnded(Touch* touch, Event* event);
  virtual void ccTouchCancelled(Touch* touch, Event* event);
  virtual void didAccelerate(const Acceleration& acceleration);
  virtual void keyBackClicked();

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return touchMode_; }
  // Orders one-by-one layers: lower priorities are offered touches first.
  void setTouchPriority(int priority) { touchPriority_ = priority; }
  int getTouchPriority() const { return touchPriority_; }
  void setAccelerometerEnabled(bool enabled);
  bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
  // The back key.
  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadEnabled_; }

 private:
  // Brings the director's registrations in line with the enabled flags and the running state.
  void updateRegistrations();

  bool touchEnabled_ = false;
  bool accelerometerEnabled_ = false;
  bool keypadEnabled_ = false;
  TouchMode touchMode_ = TouchMode::kAllAtOnce;
  int touchPriority_ = 0;
  bool touchRegistered_ = false;
  bool accelerometerRegistered_ = false;
  bool keypadRegistered_ = false;
};

}  // namespace rp
