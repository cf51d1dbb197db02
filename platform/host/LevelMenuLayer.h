#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "host/HostApp.h"
#include "host/LevelMenuEntry.h"

namespace rp {

class ControlButton;
class LabelBMFont;
class Node;

// The desktop host's level menu, drawn in the window's points: a title, a grid of cards, one per
// entry, in reading order, and a footer with the keys. A card shows the level's picture, its number
// and name (completed entries marked with kCompletedMark and a colour of their own) and its sport and
// best score. One card is selected, framed in the highlight colour.
//
// A tap on a card (a touch that ends inside it) calls the choose action with its level number; a
// touch going down selects the card. The arrow keys move the selection through the grid (stopping
// at its edges), Enter chooses the selected card, and the back key calls the back action. All of
// them run inside the director's input dispatch or the host's key delivery, so the actions should
// only note what is to happen.
class LevelMenuLayer final : public Layer {
 public:
  using ChooseAction = std::function<void(int level)>;
  using BackAction = std::function<void()>;

  static constexpr const char* kFontFile = "fonts/Haet48.fnt";
  static constexpr const char* kCompletedMark = " *";
  // The size of the pictures the art pipeline makes (tools/art/previews.py), in points of a card.
  static constexpr float kPictureWidth = 192;
  static constexpr float kPictureHeight = 128;

  // The grid's columns for `count` cards in a window of `window` points: whichever makes the cards
  // largest.
  static int columnsFor(int count, Size window);
  // The centre of card `index` (from 0) of `count` in a window of `window` points.
  static Point entryCentre(int index, int count, Size window);
  // "3  cycle1", with kCompletedMark after a completed level.
  static std::string entryTitle(const LevelMenuEntry& entry);
  // "Cycle   best 120", or "Cycle   no score yet".
  static std::string entryDetails(const LevelMenuEntry& entry);

  // `selectedLevel` starts selected (the first entry when the menu does not list it). Null when the
  // font cannot be loaded (its loader logs why); a missing picture leaves a plain panel in its place.
  static LevelMenuLayer* create(std::vector<LevelMenuEntry> entries, int selectedLevel, ChooseAction choose,
                                BackAction back);
  LevelMenuLayer(std::vector<LevelMenuEntry> entries, int selectedLevel, ChooseAction choose, BackAction back);

  bool init() override;
  void keyBackClicked() override;
  // Arrows move the selection, Enter chooses it.
  void onKey(HostKey key);

  const std::vector<LevelMenuEntry>& getEntries() const { return entries_; }
  int getColumns() const { return columns_; }
  // The level number of the selected card.
  int getSelectedLevel() const;
  void setSelectedLevel(int level);
  // The card of the entry for `level`, a button whose inside is the whole card; null for a level the
  // menu does not list.
  ControlButton* getEntryButton(int level) const;
  // The card's picture (a sprite, or the panel in place of a missing one) and its two lines of text.
  Node* getEntryPicture(int level) const;
  LabelBMFont* getEntryTitleLabel(int level) const;
  LabelBMFont* getEntryDetailsLabel(int level) const;

 private:
  struct Card {
    RefPtr<ControlButton> button;
    RefPtr<Node> frame;
    RefPtr<Node> picture;
    RefPtr<LabelBMFont> title;
    RefPtr<LabelBMFont> details;
  };

  // The card of `level`, or null.
  const Card* cardOf(int level) const;
  void select(std::size_t index);

  std::vector<LevelMenuEntry> entries_;
  int initialLevel_;
  ChooseAction choose_;
  BackAction back_;
  std::vector<Card> cards_;
  std::size_t selected_ = 0;
  int columns_ = 1;
};

}  // namespace rp
