#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace rp {
class ControlButton;
class Ref;
class Sprite;
}  // namespace rp

// The heads-up display above the game layer: up to nine on-screen buttons, a progress bar in the
// upper right corner and the two images of the touch joystick, all named by the app profile's "hud"
// dictionary. It exists only when the app profile has that dictionary; the game layer puts it in
// the game scene, hands it the joystick's touch and resets it on every level load.
//
// Button slots (the ids the players poll) and their "hud" keys, by corner and place in the corner:
//   0 "ll"   lower left            1 "lr"   lower right
//   2 "ul"   upper left            3 "ur"   upper right
//   4 "ll2"  lower left, 2nd column   5 "lr2"  lower right, 2nd column
//   6 "sla"  lower left            7 "slb"  lower left, 2nd row     8 "slc"  lower left, 3rd row
// Slots 0 and 6 share a place, so a profile fills one set or the other. What a slot does belongs
// to the player that reads it.
//
// The buttons take their touches before the game layer sees them, so a finger on a button neither
// drives the joystick nor reaches the level.
//
// Threads: the renderer thread only; button events come through the director's touch dispatch.
class HudLayer : public rp::Layer {
 public:
  static constexpr int kButtonCount = 9;
  static constexpr const char* kButtonKeys[kButtonCount] = {"ll", "lr", "ul", "ur", "ll2", "lr2", "sla", "slb", "slc"};

  // The HUD in the running game, or null when the app has none. Not an owning pointer: the game
  // scene holds the layer, and the layer clears this when it goes.
  static HudLayer* instance;

  // The singleton. With `create`, one is made when there is none, autoreleased, so that it lives
  // only as long as a parent (the game scene) holds it. Without `create`: null when there is none;
  // every caller outside the game scene's construction checks for that.
  static HudLayer* Instance(bool create);
  HudLayer();
  // Takes the buttons out of the touch dispatch with their parent, and all other children.
  ~HudLayer() override;

  // Builds the buttons of the "hud" dictionary's slot keys, the progress bar and the joystick
  // images. Once, after creation.
  void configure();
  // Where an icon of `iconSize` has its centre in the window: x and y pick the side (-1 left or
  // bottom, 0 centre, +1 right or top); column and row count icons in from that corner. It keeps a
  // 1-point margin to the edges and to its neighbours. Integer points.
  static rp::Point PositionIcon(const rp::Size& iconSize, int x, int y, int column, int row);
  // A button over the nine-slice picture `image` with an empty title, placed by PositionIcon,
  // added to the layer and reporting its presses to onButtonDown/onButtonUp. Null, and nothing
  // added, when the picture cannot be read (the loader logs why): a button that cannot be seen
  // cannot be pressed either.
  rp::ControlButton* createButton(const char* image, int x, int y, int column, int row);
  // Touch-down on `button` marks its slot pressed; touch-up inside or outside and cancel clear it.
  void onButtonDown(rp::Ref* button);
  void onButtonUp(rp::Ref* button);

  // Button polling. Ids outside 0-8 and empty slots are no buttons: the queries give false and the
  // changes do nothing, so a player may pass -1 for "none".
  bool isButton(int id) const;
  // Whether the button is held now; nothing changes. For actions that last while it is held.
  bool checkButton(int id) const;
  // Whether the button was pressed, consuming the press: true once per touch-down, then false
  // until the next touch-down, even while the finger stays on it. For one action per press.
  bool getButton(int id);
  // Shows and enables the button, or hides and disables it; a hidden button takes no touches.
  void enableButton(int id, bool on);
  // The title over the button's normal look; null clears it.
  void setButtonTitle(int id, const char* title);
  // At least one slot has a button (then the buttons, not tilt, steer shooting levels).
  bool useButtons() const;
  // For a level load: every press forgotten, the joystick images back at rest.
  void reset();

  // Progress bar: both "bar" and "fill" exist, or there is none. It starts hidden.
  void createProgressBar();
  // Fills the bar to `fraction` from its left edge; below 0.01 counts as 0 and hides the bar,
  // above 1 as 1. Nothing without a progress bar.
  void updateProgress(float fraction);

  // Joystick images: both "touchAnchor" and "touch" exist, or there are none. The base is scaled to
  // the joystick's radius, the knob to 0.625 of it, and both rest at 0.15 of the window's width and
  // 0.25 of its height. Without them the touch operations do nothing.
  void createTouch();
  // Base and knob to where the joystick's touch began.
  void beginTouch(const rp::Point& p);
  // The knob to `p`, which the game layer has already clipped to the joystick's radius.
  void updateTouch(const rp::Point& p);
  // Base and knob back at rest.
  void cancelTouch();

  // The button in slot `id`, null for an empty slot or an id outside 0-8.
  rp::ControlButton* buttonAt(int id) const;
  rp::Sprite* getProgressBar() const { return progressBar.get(); }
  rp::Sprite* getProgressFill() const { return progressFill.get(); }
  rp::Sprite* getTouchAnchor() const { return touchAnchor.get(); }
  rp::Sprite* getTouchKnob() const { return touchKnob.get(); }
  rp::Point getTouchRest() const { return touchRest; }

 private:
  // The slot holding `button`, -1 for none.
  int slotOf(const rp::Ref* button) const;

  std::array<rp::RefPtr<rp::ControlButton>, kButtonCount> buttons;
  std::array<bool, kButtonCount> pressed{};
  bool hasButtons = false;
  rp::RefPtr<rp::Sprite> progressBar;
  rp::RefPtr<rp::Sprite> progressFill;
  rp::RefPtr<rp::Sprite> touchAnchor;
  rp::RefPtr<rp::Sprite> touchKnob;
  bool hasProgress = false;
  rp::Point touchRest;
};
