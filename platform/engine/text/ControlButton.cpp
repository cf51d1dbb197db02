/*
 * Turns touches into control events and keeps the title, backgrounds and size in step with the
 * button's state. The touch handlers update `pushed_` and `highlighted_`, then report through
 * sendActionsForControlEvents(), which calls the registered actions synchronously. The state and
 * look setters finish in needsLayout(), which asks getState() what applies now and rebuilds the
 * look from the per-state slots. The flags must change before the actions run, because an action
 * may call back into the button or take it off its parent.
 */
#include "engine/text/ControlButton.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace rp {
namespace {

constexpr int kBackgroundZOrder = 0;
constexpr int kTitleZOrder = 1;
// Covers bits 0 to 8 of ControlEvent. A flag added there without raising this count would never be
// dispatched.
constexpr int kEventFlagCount = 9;

}  // namespace

ControlButton* ControlButton::create(LabelBMFont* title, Scale9Sprite* background) {
  return initialized(new ControlButton(title, background));
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fntFile,
                                     const std::string& backgroundImage) {
  return create(LabelBMFont::create(title, fntFile), Scale9Sprite::create(backgroundImage));
}

ControlButton::ControlButton(LabelBMFont* title, Scale9Sprite* background) : title_(title) {
  // A layer by default fills the window from its corner; a button is a box placed by its centre.
  setIgnoreAnchorPointForPosition(false);
  setAnchorPoint(Point(0.5f, 0.5f));
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  setTouchMode(TouchMode::kOneByOne);
  setTouchEnabled(true);
  // The label's own text and colour seed the Normal slot. Without that, the first needsLayout()
  // would overwrite them with an empty string and white.
  if (title_) {
    titles_[slot(ControlState::Normal)] = title_->getString();
    titleColors_[slot(ControlState::Normal)] = title_->getColor();
  }
  if (background) {
    backgrounds_[slot(ControlState::Normal)] = background;
    preferredSize_ = background->getPreferredSize();
  }
}

bool ControlButton::init() {
  if (!Layer::init()) return false;
  if (title_) addChild(title_.get(), kTitleZOrder);
  if (const RefPtr<Scale9Sprite>& background = backgrounds_[slot(ControlState::Normal)]) {
    addChild(background.get(), kBackgroundZOrder);
  }
  needsLayout();
  return true;
}

void ControlButton::onExit() {
  Layer::onExit();
  // The director forgets the claimant of a touch once it stops receiving, so the press would
  // otherwise never end.
  if (pushed_) cancelPress();
}

bool ControlButton::ccTouchBegan(Touch* touch, Event*) {
  // Refusing while `pushed_` is set keeps a second finger from starting a press on top of the
  // first.
  if (pushed_ || !isTouchable() || !isTouchInside(touch)) return false;
  // Set before TouchDown goes out, so that an action which removes the button makes onExit() see a
  // held press and send the matching TouchCancel.
  pushed_ = true;
  setHighlighted(true);
  sendActionsForControlEvents(ControlEvent::TouchDown);
  return true;
}

void ControlButton::ccTouchMoved(Touch* touch, Event*) {
  if (!pushed_) return;
  // Only the highlight is dropped and the press stays claimed. If the button becomes touchable
  // again with the finger inside, the next move reports TouchDragEnter.
  if (!isTouchable()) {
    setHighlighted(false);
    return;
  }
  const bool inside = isTouchInside(touch);
  // `highlighted_` doubles as the memory of whether the last move was inside, so a direct call to
  // setHighlighted() during a press changes which drag event comes next.
  if (inside && !highlighted_) {
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDragEnter);
  } else if (inside) {
    sendActionsForControlEvents(ControlEvent::TouchDragInside);
  } else if (highlighted_) {
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchDragExit);
  } else {
    sendActionsForControlEvents(ControlEvent::TouchDragOutside);
  }
}

void ControlButton::ccTouchEnded(Touch* touch, Event*) {
  if (!pushed_) return;
  if (!isTouchable()) {
    cancelPress();
    return;
  }
  // Cleared before the action runs, so an action that removes the button does not make onExit()
  // add a TouchCancel to this release. The inside test is an argument and is also settled before
  // any action can move the button.
  pushed_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(isTouchInside(touch) ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void ControlButton::ccTouchCancelled(Touch*, Event*) {
  if (pushed_) cancelPress();
}

void ControlButton::cancelPress() {
  pushed_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(ControlEvent::TouchCancel);
}

// Disabling does not end a press under way. `pushed_` stays set until the touch ends, is cancelled
// or the button exits, and an end while still disabled reports TouchCancel.
void ControlButton::setEnabled(bool enabled) {
  enabled_ = enabled;
  needsLayout();
}

void ControlButton::setSelected(bool selected) {
  selected_ = selected;
  needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  needsLayout();
}

ControlState ControlButton::getState() const {
  if (!enabled_) return ControlState::Disabled;
  if (highlighted_) return ControlState::Highlighted;
  if (selected_) return ControlState::Selected;
  return ControlState::Normal;
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
  titles_[slot(state)] = title;
  needsLayout();
}

std::string ControlButton::getTitleForState(ControlState state) const {
  const std::optional<std::string>& own = titles_[slot(state)];
  // An empty string set for a state counts as its own title and shows blank; only a slot never set
  // falls back to Normal.
  return own ? *own : titles_[slot(ControlState::Normal)].value_or(std::string());
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
  titleColors_[slot(state)] = color;
  needsLayout();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
  const std::optional<Color3B>& own = titleColors_[slot(state)];
  return own ? *own : titleColors_[slot(ControlState::Normal)].value_or(Color3B::kWhite);
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* background, ControlState state) {
  RefPtr<Scale9Sprite>& current = backgrounds_[slot(state)];
  if (current == background) return;
  // The slot takes the new sprite first, so the search below finds the old one only if another
  // state still uses it. The local reference keeps the old sprite alive until removeChild() is
  // done.
  const RefPtr<Scale9Sprite> old = std::exchange(current, RefPtr<Scale9Sprite>(background));
  // One sprite may serve several states; it stays a child while any of them uses it.
  if (old && std::find(backgrounds_.begin(), backgrounds_.end(), old) == backgrounds_.end()) removeChild(old.get());
  if (background && background->getParent() != this) addChild(background, kBackgroundZOrder);
  needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
  const RefPtr<Scale9Sprite>& own = backgrounds_[slot(state)];
  return own ? own.get() : backgrounds_[slot(ControlState::Normal)].get();
}

void ControlButton::setPreferredSize(Size size) {
  preferredSize_ = size;
  needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
  horizontalMargin_ = horizontal;
  verticalMargin_ = vertical;
  needsLayout();
}

void ControlButton::addTargetWithActionForControlEvents(Ref* target, Action action, ControlEvent events) {
  // Held by shared pointer so that the snapshots taken during dispatch see later changes to
  // `events`.
  invocations_.push_back(std::make_shared<Invocation>(Invocation{target, std::move(action), events}));
}

void ControlButton::removeTargetWithActionForControlEvents(Ref* target, ControlEvent events) {
  const auto kept = static_cast<ControlEvent>(~static_cast<std::uint32_t>(events));
  std::erase_if(invocations_, [&](const std::shared_ptr<Invocation>& invocation) {
    if (target && invocation->target != target) return false;
    // The mask is changed on the shared object, not just in the list, so a dispatch already
    // walking a snapshot skips what was removed here.
    invocation->events = invocation->events & kept;
    return static_cast<std::uint32_t>(invocation->events) == 0;
  });
}

void ControlButton::sendActionsForControlEvents(ControlEvent events) {
  // An action may drop the button from its parent, or change the registrations.
  const RefPtr<ControlButton> self(this);
  for (int bit = 0; bit < kEventFlagCount; ++bit) {
    const auto event = static_cast<ControlEvent>(1u << bit);
    if (!hasAny(events, event)) continue;
    // Taken anew for each flag: an action registered while one flag is being sent is not called
    // for that flag, but can be for a later one in the same call.
    const std::vector<std::shared_ptr<Invocation>> snapshot = invocations_;
    for (const std::shared_ptr<Invocation>& invocation : snapshot) {
      if (hasAny(invocation->events, event)) invocation->action(this, event);
    }
  }
}

bool ControlButton::isTouchInside(const Touch* touch) const {
  const AffineTransform toWorld = nodeToWorldTransform();
  // A zero determinant means the transform has no inverse, so the touch could not be mapped into
  // node space.
  if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
  return Rect(Point(), getContentSize()).containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool ControlButton::isTouchable() const {
  if (!enabled_) return false;
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

void ControlButton::needsLayout() {
  const ControlState state = getState();
  Size titleSize;
  if (title_) {
    title_->setString(getTitleForState(state));
    title_->setColor(getTitleColorForState(state));
    // An empty label with a wrap width still has a box of that width, so the text is checked
    // instead of the box; otherwise margins would be added around nothing.
    if (!title_->getString().empty()) titleSize = title_->boundingBox().size;
  }
  const bool hasTitle = titleSize.width > 0 || titleSize.height > 0;
  const float fitWidth = hasTitle ? titleSize.width + 2 * horizontalMargin_ : 0;
  const float fitHeight = hasTitle ? titleSize.height + 2 * verticalMargin_ : 0;
  // The axes are decided separately. With a 100x40 title, margins 24 and 12 and a preferred size
  // of 200x0, the button becomes 200x64.
  const Size size(preferredSize_.width > 0 ? preferredSize_.width : fitWidth,
                  preferredSize_.height > 0 ? preferredSize_.height : fitHeight);
  setContentSize(size);

  if (title_) title_->setPosition(size.width / 2, size.height / 2);
  Scale9Sprite* shown = getBackgroundSprite();
  for (const RefPtr<Scale9Sprite>& background : backgrounds_) {
    if (!background) continue;
    // Compared by sprite, not by slot, so a sprite that serves several states gets the same answer
    // each time it comes up.
    background->setVisible(background.get() == shown);
    background->setPreferredSize(size);
    const Point anchor = background->getAnchorPoint();
    // Scaling the anchor by the size puts the background's box over the button's box whatever its
    // anchor point is.
    background->setPosition(anchor.x * size.width, anchor.y * size.height);
  }
}

}  // namespace rp
