#include "host/LevelMenuLayer.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Color.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/ControlButton.h"
#include "engine/text/LabelBMFont.h"

namespace rp {
namespace {

constexpr Color4B kBackgroundColor{34, 44, 74, 255};
constexpr Color3B kTitleColor{255, 220, 120};
constexpr Color3B kOpenColor = Color3B::kWhite;
constexpr Color3B kCompletedColor{140, 225, 120};
constexpr Color3B kHighlightColor{255, 200, 80};
constexpr Color3B kFooterColor{170, 180, 210};
constexpr const char* kTitle = "Choose a level";
constexpr const char* kFooter = "* completed          Esc quits";

// Shares of the window's height.
constexpr float kMargin = 0.03f;
constexpr float kTitleBand = 0.14f;
constexpr float kFooterBand = 0.08f;
// How much of its band (or row) a line of text fills, so that neighbours never touch.
constexpr float kTextFill = 0.8f;
// Font units around an entry's text that still count as the entry.
constexpr float kEntryMarginX = 16;
constexpr float kEntryMarginY = 2;

int columnsFor(int count) {
  return std::max(1, (count + LevelMenuLayer::kRowsPerColumn - 1) / LevelMenuLayer::kRowsPerColumn);
}

int rowsFor(int count) {
  const int columns = columnsFor(count);
  return std::max(1, (count + columns - 1) / columns);
}

LabelBMFont* makeText(const std::string& text, Color3B color) {
  LabelBMFont* label =
      LabelBMFont::create(text, LevelMenuLayer::kFontFile, LabelBMFont::kAutomaticWidth, TextAlignment::Center);
  if (label) label->setColor(color);
  return label;
}

}  // namespace

Point LevelMenuLayer::entryCentre(int index, int count, Size window) {
  const int rows = rowsFor(count);
  const int columns = columnsFor(count);
  const float top = window.height * (1 - kMargin - kTitleBand);
  const float bottom = window.height * (kMargin + kFooterBand);
  const float rowHeight = (top - bottom) / static_cast<float>(rows);
  const int column = index / rows;
  const int row = index % rows;
  return {window.width * (static_cast<float>(column) + 0.5f) / static_cast<float>(columns),
          top - rowHeight * (static_cast<float>(row) + 0.5f)};
}

std::string LevelMenuLayer::entryText(const LevelMenuEntry& entry) {
  return std::to_string(entry.number) + "  " + entry.name + (entry.completed ? kCompletedMark : "");
}

LevelMenuLayer* LevelMenuLayer::create(std::vector<LevelMenuEntry> entries, ChooseAction choose, BackAction back) {
  return initialized(new LevelMenuLayer(std::move(entries), std::move(choose), std::move(back)));
}

LevelMenuLayer::LevelMenuLayer(std::vector<LevelMenuEntry> entries, ChooseAction choose, BackAction back)
    : entries_(std::move(entries)), choose_(std::move(choose)), back_(std::move(back)) {}

bool LevelMenuLayer::init() {
  if (!Layer::init()) return false;
  const Size window = Director::shared()->getWinSize();
  addChild(LayerColor::create(kBackgroundColor, window.width, window.height), -1);

  LabelBMFont* title = makeText(kTitle, kTitleColor);
  LabelBMFont* footer = makeText(kFooter, kFooterColor);
  if (!title || !footer) return false;
  fit(title, title->getContentSize(), {window.width, window.height * kTitleBand});
  title->setPosition(window.width / 2, window.height * (1 - kMargin - kTitleBand / 2));
  addChild(title);
  fit(footer, footer->getContentSize(), {window.width, window.height * kFooterBand});
  footer->setPosition(window.width / 2, window.height * (kMargin + kFooterBand / 2));
  addChild(footer);

  const int count = static_cast<int>(entries_.size());
  const float rowHeight =
      window.height * (1 - 2 * kMargin - kTitleBand - kFooterBand) / static_cast<float>(rowsFor(count));
  const Size cell{window.width / static_cast<float>(columnsFor(count)), rowHeight};
  for (int index = 0; index < count; ++index) {
    const LevelMenuEntry& entry = entries_[static_cast<std::size_t>(index)];
    LabelBMFont* text = makeText(entryText(entry), entry.completed ? kCompletedColor : kOpenColor);
    if (!text) return false;
    ControlButton* button = ControlButton::create(text, nullptr);
    button->setMargins(kEntryMarginX, kEntryMarginY);
    button->setTitleColorForState(kHighlightColor, ControlState::Highlighted);
    const int level = entry.number;
    button->addTargetWithActionForControlEvents(
        this, [this, level](Ref*, ControlEvent) { choose_(level); }, ControlEvent::TouchUpInside);
    fit(button, button->getContentSize(), cell);
    button->setPosition(entryCentre(index, count, window));
    addChild(button);
    buttons_.emplace_back(button);
  }
  setKeypadEnabled(true);
  return true;
}

void LevelMenuLayer::keyBackClicked() { back_(); }

ControlButton* LevelMenuLayer::getEntryButton(int level) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].number == level) return buttons_[i].get();
  }
  return nullptr;
}

void LevelMenuLayer::fit(Node* node, Size size, Size box) {
  if (size.width <= 0 || size.height <= 0) return;
  node->setScale(std::min(box.width * kTextFill / size.width, box.height * kTextFill / size.height));
}

}  // namespace rp
