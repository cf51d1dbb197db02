#pragma once

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/base/Geometry.h"
#include "render/PixelSize.h"

namespace rp {

enum class HostTouchPhase { kBegan, kMoved, kEnded, kCancelled };

// One finger of a touch event. The location is in view pixels with the origin at the top left, as
// window systems and phones report touches; converting to design coordinates is the app's business.
struct HostTouch {
  int id = 0;
  Point location;

  constexpr bool operator==(const HostTouch&) const = default;
};

// The keys a menu is driven by. The arrows also tilt the device (SdlInputTranslator); Escape is
// the back key.
enum class HostKey { kLeft, kRight, kUp, kDown, kEnter };

// What a host drives: the game, or anything else that wants frames and input. Both hosts call it on
// one thread, in this order each frame: input, onFrame, render.
class HostApp {
 public:
  virtual ~HostApp();

  // The drawing surface exists (before the first frame) or changed size.
  virtual void onSurfaceSize(PixelSize size) = 0;
  // The surface and its GL context are about to go, still current: the last chance to give GL
  // objects back. Nothing is drawn after it.
  virtual void onSurfaceDestroyed();
  // A set of touches that changed together in the same phase.
  virtual void onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) = 0;
  // Device tilt in g along the device's axes.
  virtual void onTilt(float x, float y, float z) = 0;
  virtual void onBack() = 0;
  // A key went down, or repeats while held; nothing by default, since the game plays by touch and
  // tilt alone.
  virtual void onKey(HostKey key);
  // The window lost or regained the focus: the app should pause and resume as a phone app does.
  // No frames run in between.
  virtual void onBackground() = 0;
  virtual void onForeground() = 0;

  virtual void onFrame(double dt) = 0;
  // Draws the frame into the bound framebuffer, whose viewport covers `size`.
  virtual void render(PixelSize size) = 0;

  // Input scripts give design coordinates so that one script serves every --size; the app knows
  // its design resolution and maps them to view pixels.
  virtual Point viewPointFromDesign(Point design) const = 0;

  // True ends the run after the current frame.
  virtual bool isFinished() const;
  // The app's own object in the headless summary, under "app": its "name" and what it saw.
  virtual nlohmann::json details() const;
  // What only drawing can tell (the last frame drawn's statistics), for the summary's "drawing";
  // nothing by default.
  virtual nlohmann::json drawing() const;
  // What the run came to, as members for the top level of the headless summary (a game gives
  // "level", "result" and "score"); nothing by default, for apps that play no level.
  virtual nlohmann::json outcome() const;
};

}  // namespace rp
