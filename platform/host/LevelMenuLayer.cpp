/*
 * Lays out a grid of level cards for the current window size and turns touches and keys into calls
 * of the two actions given to create. init builds everything once: the helpers below pick the grid
 * and one scale for the cards, which are put together in their own units and then scaled as a
 * whole. entries_ and cards_ run in parallel, so selected_ indexes both, and select is the one
 * place that changes it. The public layout functions go through the same gridFor as init, so they
 * agree with the drawn cards for the same count and window.
 */
#include "host/LevelMenuLayer.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Color.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/ControlButton.h"
#include "engine/text/LabelBMFont.h"

namespace rp {
namespace {

constexpr Color4B kBackgroundColor{34, 44, 74, 255};
constexpr Color3B kTitleColor{255, 220, 120};
constexpr Color3B kOpenColor = Color3B::kWhite;
constexpr Color3B kCompletedColor{140, 225, 120};
constexpr Color3B kDetailsColor{190, 200, 225};
constexpr Color3B kFrameColor{56, 70, 110};
constexpr Color3B kSelectedFrameColor{255, 200, 80};
constexpr Color3B kFooterColor{170, 180, 210};
constexpr Color4B kMissingPictureColor{90, 100, 130, 255};
constexpr const char* kTitle = "Choose a level";
constexpr const char* kFooter = "Arrows and Enter, or a click, to play     * completed     Esc quits";

// Shares of the window.
constexpr float kMargin = 0.03f;
constexpr float kTitleBand = 0.12f;
constexpr float kFooterBand = 0.07f;
// How much of its band a line of text fills, and of its cell a card, so that neighbours never touch.
constexpr float kTextFill = 0.8f;
constexpr float kCardFill = 0.92f;

// A card in its own units: the picture in a frame, the title line and the details line under it.
constexpr float kFrameWidth = 6;
constexpr float kTitleLine = 28;
constexpr float kDetailsLine = 22;
constexpr float kGap = 4;
constexpr float kCardWidth = LevelMenuLayer::kPictureWidth + 2 * kFrameWidth;
constexpr float kFrameHeight = LevelMenuLayer::kPictureHeight + 2 * kFrameWidth;
// 204 by 194 units in all. From the bottom: details from 0 to 22, title from 22 to 50, the gap to
// 54, then the frame up to 194. init derives its positions from the same constants, so a change of
// one line height carries through.
constexpr float kCardHeight = kFrameHeight + kGap + kTitleLine + kDetailsLine;

struct Grid {
  int columns = 1;
  int rows = 1;
  Rect area;
};

// The space left between the footer and title bands, with y counted upwards. In a 960 by 640
// window it is 902.4 wide and runs from y 64 to y 544.
Rect gridArea(Size window) {
  const float bottom = window.height * (kMargin + kFooterBand);
  const float top = window.height * (1 - kMargin - kTitleBand);
  return {{window.width * kMargin, bottom}, {window.width * (1 - 2 * kMargin), top - bottom}};
}

// The tighter of the two directions decides, so a card keeps its proportions and stays inside its
// cell.
float cardScale(int columns, int rows, const Rect& area) {
  return kCardFill * std::min(area.size.width / static_cast<float>(columns) / kCardWidth,
                              area.size.height / static_cast<float>(rows) / kCardHeight);
}

// Tries the column counts from 1 to `count` and keeps the one with the largest scale. For 6 cards
// in a 960 by 640 window, 2 columns give about 0.76, 3 give 1.14 and 4 give 1.02, so the grid is 3
// by 2.
Grid gridFor(int count, Size window) {
  Grid grid;
  grid.area = gridArea(window);
  float best = 0;
  for (int columns = 1; columns <= std::max(1, count); ++columns) {
    // Rounds up, so 5 cards in 3 columns take 2 rows. With no cards the loop still runs once, for
    // a grid of 1 by 1; callers divide by both numbers, so neither may be 0.
    const int rows = std::max(1, (count + columns - 1) / columns);
    const float scale = cardScale(columns, rows, grid.area);
    // Strictly greater, so on a tie the grid with fewer columns stays.
    if (scale > best) {
      best = scale;
      grid.columns = columns;
      grid.rows = rows;
    }
  }
  return grid;
}

LabelBMFont* makeText(const std::string& text, Color3B color) {
  LabelBMFont* label =
      LabelBMFont::create(text, LevelMenuLayer::kFontFile, LabelBMFont::kAutomaticWidth, TextAlignment::Center);
  // A null label is passed on to init, which gives up on the menu.
  if (label) label->setColor(color);
  return label;
}

// Scales `node` to the largest size that fits `box`, up to `fill` of it.
void fit(Node* node, Size box, float fill) {
  const Size size = node->getContentSize();
  // A node without an extent would mean dividing by zero, so it keeps the scale it has.
  if (size.width <= 0 || size.height <= 0) return;
  node->setScale(std::min(box.width * fill / size.width, box.height * fill / size.height));
}

}  // namespace

int LevelMenuLayer::columnsFor(int count, Size window) { return gridFor(count, window).columns; }

// Cards fill the rows from the left and the rows go down from the top, hence the subtraction from
// the area's top edge. Card 4 of 6 in a 960 by 640 window is in column 1, row 1 of a 3 by 2 grid,
// which puts its centre at (480, 184).
Point LevelMenuLayer::entryCentre(int index, int count, Size window) {
  const Grid grid = gridFor(count, window);
  const float cellWidth = grid.area.size.width / static_cast<float>(grid.columns);
  const float cellHeight = grid.area.size.height / static_cast<float>(grid.rows);
  const int column = index % grid.columns;
  const int row = index / grid.columns;
  return {grid.area.getMinX() + cellWidth * (static_cast<float>(column) + 0.5f),
          grid.area.getMaxY() - cellHeight * (static_cast<float>(row) + 0.5f)};
}

std::string LevelMenuLayer::entryTitle(const LevelMenuEntry& entry) {
  return std::to_string(entry.number) + "  " + entry.name + (entry.completed ? kCompletedMark : "");
}

std::string LevelMenuLayer::entryDetails(const LevelMenuEntry& entry) {
  // A negative best score means that there is none; 0 counts as a score and reads "best 0".
  return entry.sport + "   " + (entry.bestScore >= 0 ? "best " + std::to_string(entry.bestScore) : "no score yet");
}

LevelMenuLayer* LevelMenuLayer::create(std::vector<LevelMenuEntry> entries, int selectedLevel, ChooseAction choose,
                                       BackAction back) {
  return initialized(new LevelMenuLayer(std::move(entries), selectedLevel, std::move(choose), std::move(back)));
}

LevelMenuLayer::LevelMenuLayer(std::vector<LevelMenuEntry> entries, int selectedLevel, ChooseAction choose,
                               BackAction back)
    : entries_(std::move(entries)), initialLevel_(selectedLevel), choose_(std::move(choose)), back_(std::move(back)) {}

bool LevelMenuLayer::init() {
  if (!Layer::init()) return false;
  const Size window = Director::shared()->getWinSize();
  // Order -1 puts the background behind the title, footer and cards, which are added with the
  // default order.
  addChild(LayerColor::create(kBackgroundColor, window.width, window.height), -1);

  LabelBMFont* title = makeText(kTitle, kTitleColor);
  LabelBMFont* footer = makeText(kFooter, kFooterColor);
  if (!title || !footer) return false;
  fit(title, {window.width, window.height * kTitleBand}, kTextFill);
  title->setPosition(window.width / 2, window.height * (1 - kMargin - kTitleBand / 2));
  addChild(title);
  fit(footer, {window.width, window.height * kFooterBand}, kTextFill);
  footer->setPosition(window.width / 2, window.height * (kMargin + kFooterBand / 2));
  addChild(footer);

  const int count = static_cast<int>(entries_.size());
  const Grid grid = gridFor(count, window);
  columns_ = grid.columns;
  // One scale for all the cards, from the same grid that entryCentre works out again for the
  // positions.
  const float scale = cardScale(grid.columns, grid.rows, grid.area);
  for (int index = 0; index < count; ++index) {
    const LevelMenuEntry& entry = entries_[static_cast<std::size_t>(index)];
    Card card;
    card.button = ControlButton::create(nullptr, nullptr);
    card.button->setPreferredSize({kCardWidth, kCardHeight});

    LayerColor* frame = LayerColor::create({kFrameColor.r, kFrameColor.g, kFrameColor.b, 255}, kCardWidth, kFrameHeight);
    frame->setPosition(0, kCardHeight - kFrameHeight);
    card.button->addChild(frame);
    card.frame = frame;
    const Point pictureCentre{kCardWidth / 2, kCardHeight - kFrameHeight / 2};
    if (Sprite* picture = Sprite::create(entry.picture)) {
      fit(picture, {kPictureWidth, kPictureHeight}, 1);
      picture->setPosition(pictureCentre);
      card.picture = picture;
    } else {
      LayerColor* panel = LayerColor::create(kMissingPictureColor, kPictureWidth, kPictureHeight);
      // The panel is placed by its lower left corner and the sprite by its centre. The panel spans
      // y 60 to 188, so its middle is at 124, the same as pictureCentre.
      panel->setPosition(kFrameWidth, kCardHeight - kFrameHeight + kFrameWidth);
      card.picture = panel;
    }
    card.button->addChild(card.picture.get());

    card.title = makeText(entryTitle(entry), entry.completed ? kCompletedColor : kOpenColor);
    card.details = makeText(entryDetails(entry), kDetailsColor);
    if (!card.title || !card.details) return false;
    // Long names shrink to the card's width instead of running into the neighbouring card.
    fit(card.title.get(), {kCardWidth, kTitleLine}, 1);
    card.title->setPosition(kCardWidth / 2, kDetailsLine + kTitleLine / 2);
    card.button->addChild(card.title.get());
    fit(card.details.get(), {kCardWidth, kDetailsLine}, 1);
    card.details->setPosition(kCardWidth / 2, kDetailsLine / 2);
    card.button->addChild(card.details.get());

    // The lambdas outlive this pass of the loop, so they capture copies of the index and the level
    // number, not references to loop variables.
    const std::size_t at = static_cast<std::size_t>(index);
    const int level = entry.number;
    // Selecting on the way down gives feedback before the choice, which waits for the touch to end
    // inside the card. A touch that slides off leaves the card selected without starting its
    // level.
    card.button->addTargetWithActionForControlEvents(
        this, [this, at](Ref*, ControlEvent) { select(at); }, ControlEvent::TouchDown);
    card.button->addTargetWithActionForControlEvents(
        this, [this, level](Ref*, ControlEvent) { choose_(level); }, ControlEvent::TouchUpInside);
    card.button->setScale(scale);
    card.button->setPosition(entryCentre(index, count, window));
    addChild(card.button.get());
    cards_.push_back(std::move(card));
  }
  // Has to follow the loop: select ignores an index without a card, so an earlier call would
  // highlight nothing.
  setSelectedLevel(initialLevel_);
  setKeypadEnabled(true);
  return true;
}

void LevelMenuLayer::keyBackClicked() { back_(); }

// Works on indexes in reading order: the column is selected_ % columns and the row is selected_ /
// columns. With 5 cards in 3 columns, Down from card 2 aims at 5 and is held to 4, the last card,
// while Down from card 3 does nothing because it is already in the last row.
void LevelMenuLayer::onKey(HostKey key) {
  if (cards_.empty()) return;
  const std::size_t columns = static_cast<std::size_t>(columns_);
  const std::size_t last = cards_.size() - 1;
  const std::size_t column = selected_ % columns;
  switch (key) {
    case HostKey::kLeft:
      if (column > 0) select(selected_ - 1);
      break;
    case HostKey::kRight:
      // The first test stops at the grid's right edge instead of wrapping to the next row, the
      // second at the end of a shorter last row.
      if (column + 1 < columns && selected_ < last) select(selected_ + 1);
      break;
    case HostKey::kUp:
      if (selected_ >= columns) select(selected_ - columns);
      break;
    case HostKey::kDown:
      // Into a shorter last row, the nearest card of it.
      if (selected_ / columns < last / columns) select(std::min(selected_ + columns, last));
      break;
    case HostKey::kEnter:
      choose_(entries_[selected_].number);
      break;
  }
}

// 0 stands for an empty menu, where selected_ has no entry to point at.
int LevelMenuLayer::getSelectedLevel() const { return entries_.empty() ? 0 : entries_[selected_].number; }

void LevelMenuLayer::setSelectedLevel(int level) {
  std::size_t index = 0;
  while (index < entries_.size() && entries_[index].number != level) ++index;
  // An unlisted level falls back to the first card; in an empty menu select drops the call.
  select(index < entries_.size() ? index : 0);
}

ControlButton* LevelMenuLayer::getEntryButton(int level) const {
  const Card* card = cardOf(level);
  return card ? card->button.get() : nullptr;
}

Node* LevelMenuLayer::getEntryPicture(int level) const {
  const Card* card = cardOf(level);
  return card ? card->picture.get() : nullptr;
}

LabelBMFont* LevelMenuLayer::getEntryTitleLabel(int level) const {
  const Card* card = cardOf(level);
  return card ? card->title.get() : nullptr;
}

LabelBMFont* LevelMenuLayer::getEntryDetailsLabel(int level) const {
  const Card* card = cardOf(level);
  return card ? card->details.get() : nullptr;
}

// Returns the first match if a number is listed twice. The loop is bounded by both vectors because
// cards_ is shorter than entries_ until init has built the last card.
const LevelMenuLayer::Card* LevelMenuLayer::cardOf(int level) const {
  for (std::size_t i = 0; i < entries_.size() && i < cards_.size(); ++i) {
    if (entries_[i].number == level) return &cards_[i];
  }
  return nullptr;
}

// The range check also covers an empty menu and keeps selected_ valid for the lookups in both
// vectors.
void LevelMenuLayer::select(std::size_t index) {
  if (index >= cards_.size()) return;
  // The old frame is reset before the new one is coloured, so selecting the current card again
  // leaves it highlighted.
  cards_[selected_].frame->setColor(kFrameColor);
  selected_ = index;
  cards_[selected_].frame->setColor(kSelectedFrameColor);
}

}  // namespace rp
