#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace rp {

class LabelBMFont;

// What a watched map shows instead of its level while it cannot be played: a dark panel over the
// whole window with the content error (which names the file, and the line where the loader knows
// it) and a line saying that the next save is tried. The back key ends the game screen, as it does
// in a level, since the game layer takes no keys without a level.
class ContentErrorLayer final : public Layer {
 public:
  static constexpr const char* kFontFile = "fonts/Haet48.fnt";
  static constexpr const char* kTitle = "The map cannot be played";
  static constexpr const char* kFooter = "Save the map to try again     Esc leaves";

  // `message` as the loader gave it, prefixed with `map` unless it names a file already. Null when
  // the font cannot be loaded (its loader logs why).
  static ContentErrorLayer* create(const std::string& message, const std::string& map);
  // "<map>: <message>" unless the message already names the map or another file ("name.ext:").
  static std::string describe(const std::string& message, const std::string& map);

  explicit ContentErrorLayer(std::string text);

  bool init() override;
  void keyBackClicked() override;

  // The label showing the error.
  LabelBMFont* getTextLabel() const { return label_; }

 private:
  std::string text_;
  // A child of this layer.
  LabelBMFont* label_ = nullptr;
};

}  // namespace rp
