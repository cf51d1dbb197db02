/*
 * Turns SDL events into the touches, tilt, keys and focus changes a HostApp understands. handle
 * sorts events by type and returns whether one was used; mouse and finger input both end in touch,
 * which records the touches still down. That record and the arrow key flags let leaveFocus undo
 * held input when the window loses focus. setViewSize supplies the sizes the coordinates are
 * scaled with.
 */
#include "host/SdlInputTranslator.h"

#include <algorithm>
#include <vector>

namespace rp {

SdlInputTranslator::SdlInputTranslator(HostApp& app, bool backgroundWhenUnfocused)
    : app_(app), backgroundWhenUnfocused_(backgroundWhenUnfocused) {}

void SdlInputTranslator::setViewSize(PixelSize windowSize, PixelSize drawableSize) {
  // At least 1 each way, because fromWindow divides by the window size.
  windowSize_ = {std::max(1, windowSize.width), std::max(1, windowSize.height)};
  drawableSize_ = {std::max(1, drawableSize.width), std::max(1, drawableSize.height)};
}

bool SdlInputTranslator::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; the finger events
      // already deliver those, so taking both would double the touch.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) return false;
      mouseDown_ = true;
      touch(HostTouchPhase::kBegan, kMouseTouchId, fromWindow(event.button.x, event.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
      touch(HostTouchPhase::kMoved, kMouseTouchId, fromWindow(event.motion.x, event.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
      mouseDown_ = false;
      touch(HostTouchPhase::kEnded, kMouseTouchId, fromWindow(event.button.x, event.button.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return handleFinger(event.tfinger, event.type);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return handleKey(event.key);
    case SDL_WINDOWEVENT:
      return handleWindow(event.window);
    default:
      return false;
  }
}

// Mouse positions come in window units, which differ from pixels on a high density display. With
// an 800 wide window and a 1600 wide drawable, x 100 becomes 200.
Point SdlInputTranslator::fromWindow(int x, int y) const {
  return {static_cast<float>(x) * drawableSize_.width / windowSize_.width,
          static_cast<float>(y) * drawableSize_.height / windowSize_.height};
}

// SDL gives finger positions as shares of the window from 0 to 1, so the window size plays no
// part.
Point SdlInputTranslator::fromFinger(float x, float y) const {
  return {x * drawableSize_.width, y * drawableSize_.height};
}

void SdlInputTranslator::touch(HostTouchPhase phase, int id, Point location) {
  if (phase == HostTouchPhase::kBegan || phase == HostTouchPhase::kMoved) {
    touchLocations_[id] = location;
  } else {
    touchLocations_.erase(id);
  }
  app_.onTouches(phase, {{id, location}});
}

bool SdlInputTranslator::handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
  Point location = fromFinger(finger.x, finger.y);
  auto known = fingerTouchIds_.find(finger.fingerId);
  if (type == SDL_FINGERDOWN) {
    if (known != fingerTouchIds_.end()) return false;
    // Takes the lowest id above the mouse's that is not in use. If two fingers hold the first two
    // ids and the first one lifts, the next finger down gets the first id again.
    int id = kMouseTouchId + 1;
    while (touchLocations_.count(id) != 0) ++id;
    fingerTouchIds_[finger.fingerId] = id;
    touch(HostTouchPhase::kBegan, id, location);
    return true;
  }
  // A finger cancelled by leaveFocus may still be on the screen; its later motion and release end
  // here.
  if (known == fingerTouchIds_.end()) return false;
  int id = known->second;
  if (type == SDL_FINGERMOTION) {
    touch(HostTouchPhase::kMoved, id, location);
  } else {
    fingerTouchIds_.erase(known);
    touch(HostTouchPhase::kEnded, id, location);
  }
  return true;
}

bool SdlInputTranslator::handleKey(const SDL_KeyboardEvent& key) {
  bool pressed = key.type == SDL_KEYDOWN;
  switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      // Holding the key sends one onBack, and the release counts as handled without doing
      // anything.
      if (pressed && !key.repeat) app_.onBack();
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (pressed) app_.onKey(HostKey::kEnter);
      return true;
    case SDLK_LEFT: left_ = pressed; break;
    case SDLK_RIGHT: right_ = pressed; break;
    case SDLK_UP: up_ = pressed; break;
    case SDLK_DOWN: down_ = pressed; break;
    default: return false;
  }
  // Auto-repeat leaves the tilt as it is, but still reaches onKey below, so a held arrow keeps
  // moving a menu selection.
  if (!key.repeat) sendTilt();
  if (pressed) {
    switch (key.keysym.sym) {
      case SDLK_LEFT: app_.onKey(HostKey::kLeft); break;
      case SDLK_RIGHT: app_.onKey(HostKey::kRight); break;
      case SDLK_UP: app_.onKey(HostKey::kUp); break;
      default: app_.onKey(HostKey::kDown); break;
    }
  }
  return true;
}

bool SdlInputTranslator::handleWindow(const SDL_WindowEvent& window) {
  if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    if (!background_) leaveFocus();
    return true;
  }
  if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    if (background_) {
      background_ = false;
      app_.onForeground();
    }
    return true;
  }
  return false;
}

// Computed from the four flags, so opposite keys cancel out and releasing one of them restores the
// other's tilt.
void SdlInputTranslator::sendTilt() {
  float x = (right_ ? kTiltPerKey : 0) - (left_ ? kTiltPerKey : 0);
  float y = (up_ ? kTiltPerKey : 0) - (down_ ? kTiltPerKey : 0);
  app_.onTilt(x, y, 0);
}

void SdlInputTranslator::leaveFocus() {
  // A phone takes the fingers and the tilt away from an app it sends to the background; the keys
  // and buttons released in another window would never reach this one.
  if (!touchLocations_.empty()) {
    std::vector<HostTouch> cancelled;
    for (const auto& [id, location] : touchLocations_) cancelled.push_back({id, location});
    // The state is cleared before the app hears of the cancellation, so a button or finger release
    // that arrives later is ignored.
    touchLocations_.clear();
    fingerTouchIds_.clear();
    mouseDown_ = false;
    app_.onTouches(HostTouchPhase::kCancelled, cancelled);
  }
  if (left_ || right_ || up_ || down_) {
    left_ = right_ = up_ = down_ = false;
    sendTilt();
  }
  // background_ is set just when onBackground is sent, so a focus gain calls onForeground only to
  // match it. Touches and tilt are released in either case, and before the app goes to the
  // background.
  if (!backgroundWhenUnfocused_) return;
  background_ = true;
  app_.onBackground();
}

}  // namespace rp
