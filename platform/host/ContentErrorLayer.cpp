/*
 * Builds a full-window error panel with a title above, a footer below and the message between
 * them, all sized as shares of the window. The text goes through describe() before construction,
 * so that it names a file; the constructor only stores it, and init() creates the children. A
 * label that cannot be made fails init().
 */
#include "host/ContentErrorLayer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "engine/scene/Color.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/LabelBMFont.h"

namespace rp {
namespace {

constexpr Color4B kPanelColor{60, 16, 24, 230};
constexpr Color3B kTitleColor{255, 200, 90};
constexpr Color3B kTextColor = Color3B::kWhite;
constexpr Color3B kFooterColor{200, 180, 190};
// Shares of the window.
constexpr float kMargin = 0.05f;
// init() also subtracts the title and footer shares from the room for the message, so raising
// either shrinks the message area.
constexpr float kTitleHeight = 0.1f;
constexpr float kFooterHeight = 0.07f;
// The message is set smaller than the title, so that a long path and message fit in a few lines.
constexpr float kTextLineShare = 0.07f;

LabelBMFont* makeLabel(const std::string& text, Color3B color, float width, TextAlignment alignment) {
  LabelBMFont* label = LabelBMFont::create(text, ContentErrorLayer::kFontFile, width, alignment);
  if (label) label->setColor(color);
  return label;
}

// Whether `message` starts with or holds "<name>.<ext>:", as the loaders name their files.
bool namesAFile(const std::string& message) {
  for (std::size_t colon = message.find(':'); colon != std::string::npos; colon = message.find(':', colon + 1)) {
    std::size_t start = colon;
    while (start > 0 && std::isalnum(static_cast<unsigned char>(message[start - 1]))) --start;
    // In "level.tmx:12: bad" the walk back from the first colon passes "tmx" and stops at the dot,
    // which counts as a file name. In "error: bad" no dot precedes the word, so the search moves
    // on to the next colon.
    if (start < colon && start > 0 && message[start - 1] == '.') return true;
  }
  return false;
}

void fitHeight(Node* node, float height, float maxWidth) {
  const Size size = node->getContentSize();
  // An empty label would cause a division by zero below, so its scale is left alone.
  if (size.width <= 0 || size.height <= 0) return;
  // The smaller ratio satisfies both limits without distortion: a 600 by 48 label given height 32
  // and width 300 is scaled by 0.5, not 0.67.
  node->setScale(std::min(height / size.height, maxWidth / size.width));
}

}  // namespace

ContentErrorLayer* ContentErrorLayer::create(const std::string& message, const std::string& map) {
  return initialized(new ContentErrorLayer(describe(message, map)));
}

std::string ContentErrorLayer::describe(const std::string& message, const std::string& map) {
  // Only the last path component is compared, since a message may spell the directory differently.
  // An empty `map` gives an empty name, which matches at once and leaves the message as it is.
  const std::string name = std::filesystem::path(map).filename().string();
  if (message.find(name) != std::string::npos || namesAFile(message)) return message;
  return map + ": " + message;
}

ContentErrorLayer::ContentErrorLayer(std::string text) : text_(std::move(text)) {}

bool ContentErrorLayer::init() {
  if (!Layer::init()) return false;
  const Size window = Director::shared()->getWinSize();
  const float width = window.width * (1 - 2 * kMargin);
  addChild(LayerColor::create(kPanelColor, window.width, window.height), -1);

  LabelBMFont* title = makeLabel(kTitle, kTitleColor, LabelBMFont::kAutomaticWidth, TextAlignment::Center);
  LabelBMFont* footer = makeLabel(kFooter, kFooterColor, LabelBMFont::kAutomaticWidth, TextAlignment::Center);
  if (!title || !footer) return false;
  fitHeight(title, window.height * kTitleHeight, width);
  title->setPosition(window.width / 2, window.height * (1 - kMargin - kTitleHeight / 2));
  addChild(title);
  fitHeight(footer, window.height * kFooterHeight, width);
  footer->setPosition(window.width / 2, window.height * (kMargin + kFooterHeight / 2));
  addChild(footer);

  // The label wraps at the panel's width in its own, unscaled units.
  const float lineHeight = window.height * kTextLineShare;
  // Created without a wrap width because the scale, and so the width in label units, depends on
  // the line height of the loaded font.
  label_ = makeLabel(text_, kTextColor, LabelBMFont::kAutomaticWidth, TextAlignment::Left);
  if (!label_) return false;
  const float fontLine = static_cast<float>(label_->getConfiguration()->getLineHeight());
  const float scale = fontLine > 0 ? lineHeight / fontLine : 1;
  // At scale 0.5 a panel width of 720 becomes 1440 label units, which again cover 720 on screen.
  label_->setWidth(width / scale);
  label_->setScale(scale);
  // The shares leave 1 - 0.1 - 0.1 - 0.07 = 0.73 of the height, and 0.9 of that, about 0.66, goes
  // to the text.
  const float space = window.height * (1 - 2 * kMargin - kTitleHeight - kFooterHeight) * 0.9f;
  if (label_->getContentSize().height * scale > space) {
    // Shrinking does not wrap the text anew, so a long message gets narrower as well as lower.
    label_->setScale(space / label_->getContentSize().height);
  }
  label_->setPosition(window.width / 2, window.height / 2);
  addChild(label_);
  // Comes last, so a layer whose setup failed never asks for keys.
  setKeypadEnabled(true);
  return true;
}

void ContentErrorLayer::keyBackClicked() { Director::shared()->end(); }

}  // namespace rp
