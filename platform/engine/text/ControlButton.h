#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Color.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/text/ControlEvent.h"
#include "engine/text/LabelBMFont.h"

namespace rp {

// A push button: a title label centred over a nine-slice background, both children of the button.
//
// Touches: the button takes part in the director's one-by-one dispatch and claims a touch that
// begins inside it while it is enabled and it and its ancestors are visible; a touch it does not
// claim goes on to the other layers. Inside means inside the content box after the whole chain of
// node transforms, so a button in a moved, scaled or rotated parent is hit exactly where it is
// drawn; a button scaled to nothing has no inside. For a claimed touch the targets hear:
//   began      TouchDown (the button is pushed and highlighted);
//   moved      TouchDragEnter / TouchDragExit when it crosses the edge (highlight follows),
//              TouchDragInside / TouchDragOutside otherwise;
//   ended      TouchUpInside or TouchUpOutside, by where it ended;
//   cancelled  TouchCancel.
// Every TouchDown is followed by exactly one of TouchUpInside, TouchUpOutside and TouchCancel: a
// press that ends after the button was disabled or hidden ends with TouchCancel (a button that
// cannot be touched does not click), and so does a press still held when the button leaves the
// running scene. Moves while disabled or hidden send nothing and clear the highlight.
//
// Looks per state (ControlState): a title, a title colour and a background for each; a state
// without its own uses the normal state's. The normal title and colour start as the title label's.
//
// Size: each axis is the preferred size where that is above 0, else the title's size plus twice the
// margin (nothing when the title is empty). The preferred size starts as the background's size, so
// an image button keeps its image's size whatever its title. The anchor point is the centre.
class ControlButton : public Layer {
 public:
  using Action = std::function<void(Ref* sender, ControlEvent event)>;

  static constexpr float kDefaultHorizontalMargin = 24;
  static constexpr float kDefaultVerticalMargin = 12;

  // Either part may be null: a button without a background, or without a title.
  static ControlButton* create(LabelBMFont* title, Scale9Sprite* background);
  // A title in `fntFile` over the image `backgroundImage`; a part that cannot be loaded is left out
  // (its loader logs why).
  static ControlButton* create(const std::string& title, const std::string& fntFile, const std::string& backgroundImage);
  ControlButton(LabelBMFont* title, Scale9Sprite* background);

  bool init() override;
  void onExit() override;
  bool ccTouchBegan(Touch* touch, Event* event) override;
  void ccTouchMoved(Touch* touch, Event* event) override;
  void ccTouchEnded(Touch* touch, Event* event) override;
  void ccTouchCancelled(Touch* touch, Event* event) override;

  // State.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }
  // A claimed touch is down on the button, inside or not.
  bool isPushed() const { return pushed_; }
  ControlState getState() const;

  // Looks.
  void setTitleForState(const std::string& title, ControlState state);
  std::string getTitleForState(ControlState state) const;
  void setTitleColorForState(const Color3B& color, ControlState state);
  Color3B getTitleColorForState(ControlState state) const;
  // Null removes the state's own background.
  void setBackgroundSpriteForState(Scale9Sprite* background, ControlState state);
  Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
  LabelBMFont* getTitleLabel() const { return title_.get(); }
  // The background shown now.
  Scale9Sprite* getBackgroundSprite() const { return getBackgroundSpriteForState(getState()); }

  // Size.
  void setPreferredSize(Size size);
  Size getPreferredSize() const { return preferredSize_; }
  void setMargins(float horizontal, float vertical);
  float getHorizontalMargin() const { return horizontalMargin_; }
  float getVerticalMargin() const { return verticalMargin_; }

  // Targets. `target` only identifies the registration for removal; it is not retained. Actions
  // run in the order they were added, once per event flag they cover, with that single flag.
  void addTargetWithActionForControlEvents(Ref* target, Action action, ControlEvent events);
  // Takes `events` off the target's registrations (a null target: off every registration); a
  // registration left with no events goes, and is not called even later in a dispatch under way.
  void removeTargetWithActionForControlEvents(Ref* target, ControlEvent events);
  // Event flags in ascending order; for each, the actions registered for it.
  void sendActionsForControlEvents(ControlEvent events);

  // Whether the touch's location falls in the content box through the node transforms.
  bool isTouchInside(const Touch* touch) const;

 private:
  struct Invocation {
    Ref* target;
    Action action;
    ControlEvent events;
  };

  static std::size_t slot(ControlState state) { return static_cast<std::size_t>(state); }
  // Enabled, and it and every ancestor visible.
  bool isTouchable() const;
  // Ends the press without a click.
  void cancelPress();
  // Shows the current state's look and sizes the button and its parts.
  void needsLayout();

  RefPtr<LabelBMFont> title_;
  std::array<std::optional<std::string>, 4> titles_;
  std::array<std::optional<Color3B>, 4> titleColors_;
  std::array<RefPtr<Scale9Sprite>, 4> backgrounds_;
  Size preferredSize_;
  float horizontalMargin_ = kDefaultHorizontalMargin;
  float verticalMargin_ = kDefaultVerticalMargin;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool pushed_ = false;
  std::vector<std::shared_ptr<Invocation>> invocations_;
};

}  // namespace rp
