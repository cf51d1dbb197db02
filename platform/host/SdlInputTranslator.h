#pragma once

#include <SDL.h>

#include <map>

#include "host/HostApp.h"

namespace rp {

// Turns SDL's input events into what a phone would send the app:
// - the left mouse button is touch 0 (down, drag, up); SDL's mouse events made from touches are
//   dropped, since the finger events already carry them;
// - every finger is a touch of its own, with the lowest free id from 1 kept while it is down;
// - held arrow keys tilt the device by kTiltPerKey g (left/right on x, up/down on y), sent when the
//   keys change; each press and repeat of an arrow, and of Enter, is also a key for menus;
// - Escape (and the Android back key) is the back key;
// - losing the focus cancels the touches down and levels the tilt, and sends the app to the
//   background; regaining it brings it back.
class SdlInputTranslator {
 public:
  static constexpr int kMouseTouchId = 0;
  static constexpr float kTiltPerKey = 0.5f;

  // Without `backgroundWhenUnfocused` the app stays in the foreground while another window has the
  // focus, for a level maker who watches the game while editing its map.
  explicit SdlInputTranslator(HostApp& app, bool backgroundWhenUnfocused = true);

  // The window's size in SDL's window coordinates (mouse events) and in drawable pixels (what the
  // app draws and receives).
  void setViewSize(PixelSize windowSize, PixelSize drawableSize);

  // Hands `event` to the app when it is input; true when it was.
  bool handle(const SDL_Event& event);
  bool isBackground() const { return background_; }

 private:
  Point fromWindow(int x, int y) const;
  Point fromFinger(float x, float y) const;
  void touch(HostTouchPhase phase, int id, Point location);
  bool handleKey(const SDL_KeyboardEvent& key);
  bool handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type);
  bool handleWindow(const SDL_WindowEvent& window);
  void sendTilt();
  void leaveFocus();

  HostApp& app_;
  bool backgroundWhenUnfocused_;
  PixelSize windowSize_{1, 1};
  PixelSize drawableSize_{1, 1};
  bool mouseDown_ = false;
  Point mouseLocation_;
  // Finger id → touch id, and the last location, for cancelling.
  std::map<SDL_FingerID, int> fingerTouchIds_;
  std::map<int, Point> touchLocations_;
  bool left_ = false;
  bool right_ = false;
  bool up_ = false;
  bool down_ = false;
  bool background_ = false;
};

}  // namespace rp
