/*
 * Builds the on-screen controls from the profile's "hud" images and keeps their state for players
 * to poll. Button events only set or clear a flag per slot, and game code reads those flags later
 * through checkButton or getButton. configure fills the slots, the progress bar and the joystick
 * images, and each part is left out when its images are missing. The later calls check for that
 * themselves, so callers need not know which parts exist.
 */
#include "Game/HudLayer.h"

#include <algorithm>
#include <string>

#include "Game/LevelLayer.h"
#include "engine/base/String.h"
#include "engine/scene/Color.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/ControlButton.h"
#include "engine/text/ControlEvent.h"
#include "engine/text/LabelBMFont.h"

namespace {

struct SlotPlace {
  int x;
  int y;
  int column;
  int row;
};

// Indexed by slot id, in the same order as kButtonKeys, so the two tables must change together.
// Slot 7, {-1, -1, 0, 1}, is the lower left corner, one row up.
constexpr SlotPlace kSlotPlaces[HudLayer::kButtonCount] = {
    {-1, -1, 0, 0}, {+1, -1, 0, 0}, {-1, +1, 0, 0}, {+1, +1, 0, 0}, {-1, -1, 1, 0},
    {+1, -1, 1, 0}, {-1, -1, 0, 0}, {-1, -1, 0, 1}, {-1, -1, 0, 2},
};

constexpr const char* kHudKey = "hud";
constexpr const char* kBarKey = "bar";
constexpr const char* kFillKey = "fill";
constexpr const char* kTouchAnchorKey = "touchAnchor";
constexpr const char* kTouchKey = "touch";

// The counts over the weapon buttons are read at a glance, so they always come in the small font,
// whatever the app's default font is.
constexpr const char* kTitleFont = "fonts/Haet48.fnt";
constexpr rp::Color3B kTitleColor{255, 128, 0};
constexpr float kTitleScale = 0.5f;
// Up and to the right of the button's centre, clear of the symbol most button pictures have there.
constexpr rp::Point kTitleAnchor{0.35f, 0.2f};

constexpr float kMinimumProgress = 0.01f;
constexpr float kTouchRestX = 0.15f;
constexpr float kTouchRestY = 0.25f;
constexpr float kKnobScale = 0.625f;

rp::String* hudImage(const char* key) { return LevelLayer::Instance()->getDictionaryAttribute(kHudKey, key); }

}  // namespace

HudLayer* HudLayer::instance = nullptr;

HudLayer* HudLayer::Instance(bool create) {
  // The static pointer does not keep the layer alive; the caller has to give it a parent.
  if (!instance && create) instance = initialized(new HudLayer());
  return instance;
}

HudLayer::HudLayer() = default;

HudLayer::~HudLayer() {
  for (const rp::RefPtr<rp::ControlButton>& button : buttons) {
    if (button) button->removeFromParentAndCleanup(true);
  }
  removeAllChildrenWithCleanup(true);
  // Whoever polls the HUD after the scene went finds none instead of a freed layer.
  if (instance == this) instance = nullptr;
}

void HudLayer::configure() {
  for (int id = 0; id < kButtonCount; ++id) {
    const rp::String* image = hudImage(kButtonKeys[id]);
    // The slot stays null, and buttonAt then reports it as no button.
    if (!image) continue;
    const SlotPlace& place = kSlotPlaces[id];
    buttons[id] = createButton(image->getCString(), place.x, place.y, place.column, place.row);
  }
  // Worked out once, after all slots are filled; useButtons returns this stored answer.
  hasButtons = std::any_of(buttons.begin(), buttons.end(), [](const auto& button) { return button != nullptr; });
  createProgressBar();
  createTouch();
}

rp::Point HudLayer::PositionIcon(const rp::Size& iconSize, int x, int y, int column, int row) {
  const rp::Size window = rp::Director::shared()->getWinSize();
  // Distance from the edge to the icon's centre. An icon 40 wide has its centre at 21 in column 0
  // and at 20 + 1 + 41 = 62 in column 1, leaving 1 point between the two. On the right side of a
  // window 480 wide, column 1 lands at 480 - 62 = 418. A side of 0 centres the icon and ignores
  // its column or row.
  const int dx = static_cast<int>(iconSize.width * 0.5f + 1 + static_cast<float>(column) * (iconSize.width + 1));
  const int dy = static_cast<int>(iconSize.height * 0.5f + 1 + static_cast<float>(row) * (iconSize.height + 1));
  const auto place = [](int side, int margin, float extent) {
    if (side == 0) return static_cast<int>(extent / 2);
    if (side < 0) return margin;
    return static_cast<int>(extent - static_cast<float>(margin));
  };
  return rp::Point(static_cast<float>(place(x, dx, window.width)), static_cast<float>(place(y, dy, window.height)));
}

rp::ControlButton* HudLayer::createButton(const char* image, int x, int y, int column, int row) {
  rp::Scale9Sprite* background = rp::Scale9Sprite::create(image ? image : "");
  if (!background) return nullptr;
  rp::LabelBMFont* title =
      rp::LabelBMFont::create("", kTitleFont, rp::LabelBMFont::kAutomaticWidth, rp::TextAlignment::Left);
  if (title) {
    title->setColor(kTitleColor);
    title->setScale(kTitleScale);
  }
  rp::ControlButton* button = rp::ControlButton::create(title, background);
  if (!button) return nullptr;
  if (title) title->setAnchorPoint(kTitleAnchor);
  button->setPosition(PositionIcon(button->getContentSize(), x, y, column, row));
  addChild(button);
  // The handlers look the sender up in buttons when the event arrives, so a button records presses
  // only once it is stored in a slot, as configure does.
  button->addTargetWithActionForControlEvents(
      this, [this](rp::Ref* sender, rp::ControlEvent) { onButtonDown(sender); }, rp::ControlEvent::TouchDown);
  // Every way a touch can end clears the flag; without the outside and cancel events a slot would
  // stay pressed after the finger slid off.
  button->addTargetWithActionForControlEvents(
      this, [this](rp::Ref* sender, rp::ControlEvent) { onButtonUp(sender); },
      rp::ControlEvent::TouchUpInside | rp::ControlEvent::TouchUpOutside | rp::ControlEvent::TouchCancel);
  return button;
}

void HudLayer::onButtonDown(rp::Ref* button) {
  if (const int id = slotOf(button); id >= 0) pressed[id] = true;
}

void HudLayer::onButtonUp(rp::Ref* button) {
  if (const int id = slotOf(button); id >= 0) pressed[id] = false;
}

bool HudLayer::isButton(int id) const { return buttonAt(id) != nullptr; }

// isButton also checks the range, so pressed is not indexed with an id such as -1.
bool HudLayer::checkButton(int id) const { return isButton(id) && pressed[id]; }

bool HudLayer::getButton(int id) {
  if (!checkButton(id)) return false;
  // Clears the same flag that checkButton reads, so after this call checkButton gives false too,
  // though the finger may still be down.
  pressed[id] = false;
  return true;
}

void HudLayer::enableButton(int id, bool on) {
  rp::ControlButton* button = buttonAt(id);
  if (!button) return;
  button->setEnabled(on);
  button->setVisible(on);
}

void HudLayer::setButtonTitle(int id, const char* title) {
  if (rp::ControlButton* button = buttonAt(id)) button->setTitleForState(title ? title : "", rp::ControlState::Normal);
}

bool HudLayer::useButtons() const { return hasButtons; }

void HudLayer::reset() {
  cancelTouch();
  pressed.fill(false);
}

void HudLayer::createProgressBar() {
  const rp::String* bar = hudImage(kBarKey);
  const rp::String* fill = hudImage(kFillKey);
  if (!bar || !fill) return;
  rp::Sprite* fillSprite = rp::Sprite::create(fill->getText());
  rp::Sprite* barSprite = rp::Sprite::create(bar->getText());
  // Half a progress bar would show a frame without its fill, or a fill without its frame.
  if (!fillSprite || !barSprite) return;
  // Set only when both sprites exist, which lets updateProgress use them without null checks.
  hasProgress = true;
  const rp::Size window = rp::Director::shared()->getWinSize();

  progressFill = fillSprite;
  progressFill->setAnchorPoint(rp::Point(0, 1));
  // Computed before the scale goes to 0, because boundingBox shrinks with the scale. With the top
  // left corner as anchor, a fill 100 wide in a window 480 wide starts at 379 and ends at 479, and
  // scaling its width keeps the left edge in place.
  progressFill->setPosition(window.width - progressFill->boundingBox().size.width - 1, window.height - 1);
  addChild(progressFill.get());
  progressFill->setScaleX(0);

  progressBar = barSprite;
  // A bar of the same size gets its centre at 480 - 51 = 429 and so covers the same span from 379
  // to 479. This too needs the size before the scale becomes 0.
  progressBar->setPosition(PositionIcon(progressBar->boundingBox().size, +1, +1, 0, 0));
  addChild(progressBar.get());
  progressBar->setScale(0);
}

void HudLayer::updateProgress(float fraction) {
  if (!hasProgress) return;
  // Also a fraction that is no number reads as empty.
  if (!(fraction >= kMinimumProgress)) fraction = 0;
  if (fraction > 1) fraction = 1;
  progressFill->setScaleX(fraction);
  // The frame is either whole or hidden; only the fill follows the fraction.
  progressBar->setScale(fraction != 0 ? 1 : 0);
}

void HudLayer::createTouch() {
  const rp::String* anchorImage = hudImage(kTouchAnchorKey);
  const rp::String* knobImage = hudImage(kTouchKey);
  if (!anchorImage || !knobImage) return;
  rp::Sprite* anchor = rp::Sprite::create(anchorImage->getText());
  rp::Sprite* knob = rp::Sprite::create(knobImage->getText());
  if (!anchor || !knob) return;
  const rp::Size window = rp::Director::shared()->getWinSize();
  // Kept because cancelTouch returns both images here. In a 480 × 320 window it is (72, 80).
  touchRest = rp::Point(kTouchRestX * window.width, kTouchRestY * window.height);

  touchAnchor = anchor;
  touchAnchor->setPosition(touchRest);
  addChild(touchAnchor.get());
  // The base's radius on screen is the joystick's.
  const float scale = static_cast<float>(LevelLayer::kTouchRadius) / (touchAnchor->getContentSize().width / 2);
  touchAnchor->setScale(scale);

  touchKnob = knob;
  touchKnob->setPosition(touchRest);
  addChild(touchKnob.get());
  touchKnob->setScale(scale * kKnobScale);
}

void HudLayer::beginTouch(const rp::Point& p) {
  if (touchAnchor) touchAnchor->setPosition(p);
  if (touchKnob) touchKnob->setPosition(p);
}

void HudLayer::updateTouch(const rp::Point& p) {
  // The base stays where the touch began, so the knob's distance from it shows how far the stick
  // is pushed.
  if (touchKnob) touchKnob->setPosition(p);
}

void HudLayer::cancelTouch() {
  if (touchAnchor) touchAnchor->setPosition(touchRest);
  if (touchKnob) touchKnob->setPosition(touchRest);
}

rp::ControlButton* HudLayer::buttonAt(int id) const {
  // The range check for button access by id sits here, so isButton, enableButton and
  // setButtonTitle need none of their own.
  return id >= 0 && id < kButtonCount ? buttons[id].get() : nullptr;
}

int HudLayer::slotOf(const rp::Ref* button) const {
  for (int id = 0; id < kButtonCount; ++id) {
    // Empty slots hold null, so without the first test a null sender would match the first empty
    // slot.
    if (button && buttons[id].get() == button) return id;
  }
  return -1;
}
