/*
 * Connects a node's running state and its input switches to the director's receiver lists.
 * Entering, exiting or flipping a switch leads to updateRegistrations, which reports only
 * differences to the director. The default handlers ignore input and claim no touch.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace rp {

Layer* Layer::create() { return initialized(new Layer()); }

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setContentSize(Director::shared()->getWinSize());
}

Layer::~Layer() {
  // The director's lists hold plain pointers, so a layer still registered must be taken out before
  // its memory goes.
  if (touchRegistered_ || accelerometerRegistered_ || keypadRegistered_) Director::shared()->removeReceiver(this);
}

void Layer::onEnter() {
  // Children enter inside the base call, so child layers that are already enabled register before
  // this one.
  Node::onEnter();
  updateRegistrations();
}

void Layer::onExit() {
  // The base call clears the running state, which the update below reads.
  Node::onExit();
  updateRegistrations();
}

void Layer::ccTouchesBegan(const TouchSet&, Event*) {}
void Layer::ccTouchesMoved(const TouchSet&, Event*) {}
void Layer::ccTouchesEnded(const TouchSet&, Event*) {}
void Layer::ccTouchesCancelled(const TouchSet&, Event*) {}
bool Layer::ccTouchBegan(Touch*, Event*) { return false; }
void Layer::ccTouchMoved(Touch*, Event*) {}
void Layer::ccTouchEnded(Touch*, Event*) {}
void Layer::ccTouchCancelled(Touch*, Event*) {}
void Layer::didAccelerate(const Acceleration&) {}
void Layer::keyBackClicked() {}

void Layer::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  updateRegistrations();
}

void Layer::setTouchMode(TouchMode mode) { touchMode_ = mode; }

void Layer::setAccelerometerEnabled(bool enabled) {
  accelerometerEnabled_ = enabled;
  updateRegistrations();
}

void Layer::setKeypadEnabled(bool enabled) {
  keypadEnabled_ = enabled;
  updateRegistrations();
}

void Layer::updateRegistrations() {
  Director* director = Director::shared();
  const auto sync = [&](bool wanted, bool& registered, Director::Input input) {
    // Enabling twice adds no second entry and keeps the layer's place in the order.
    if (wanted == registered) return;
    registered = wanted;
    if (wanted) {
      director->addReceiver(this, input);
    } else {
      director->removeReceiver(this, input);
    }
  };
  sync(touchEnabled_ && isRunning(), touchRegistered_, Director::Input::kTouch);
  sync(accelerometerEnabled_ && isRunning(), accelerometerRegistered_, Director::Input::kAccelerometer);
  sync(keypadEnabled_ && isRunning(), keypadRegistered_, Director::Input::kKeypad);
}

}  // namespace rp
