#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "host/LevelMenuEntry.h"

namespace rp {

class ControlButton;

// The desktop host's level menu, drawn in the window's points: a title, one text button per entry
// in columns of at most kRowsPerColumn (down the first column, then the next), completed entries
// marked with kCompletedMark and a colour of their own, and a footer that explains the mark. A tap
// on an entry (a touch that ends inside it) calls the choose action with its level number, and the
// back key calls the back action. Both run inside the director's input dispatch, so they should
// only note what is to happen.
class LevelMenuLayer final : public Layer {
 public:
  using ChooseAction = std::function<void(int level)>;
  using BackAction = std::function<void()>;

  static constexpr const char* kFontFile = "fonts/Haet48.fnt";
  // Nine rows keep the text of a 480 × 320 design screen large enough to read and to hit.
  static constexpr int kRowsPerColumn = 9;
  static constexpr const char* kCompletedMark = " *";

  // The centre of entry `index` (from 0) of `count` entries in a window of `window` points.
  static Point entryCentre(int index, int count, Size window);
  // "3  cycle1", with kCompletedMark after a completed level.
  static std::string entryText(const LevelMenuEntry& entry);

  // Null when the font cannot be loaded (its loader logs why).
  static LevelMenuLayer* create(std::vector<LevelMenuEntry> entries, ChooseAction choose, BackAction back);
  LevelMenuLayer(std::vector<LevelMenuEntry> entries, ChooseAction choose, BackAction back);

  bool init() override;
  void keyBackClicked() override;

  const std::vector<LevelMenuEntry>& getEntries() const { return entries_; }
  // The button of the entry for `level`; null for a level the menu does not list.
  ControlButton* getEntryButton(int level) const;

 private:
  // Scales `node`, whose unscaled size is `size`, to the largest size that fits `box`.
  static void fit(Node* node, Size size, Size box);

  std::vector<LevelMenuEntry> entries_;
  ChooseAction choose_;
  BackAction back_;
  std::vector<RefPtr<ControlButton>> buttons_;
};

}  // namespace rp
