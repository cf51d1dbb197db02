/*
 * Loads sprite sheets from property lists and keeps their frames by name. A file's path is
 * resolved, its sheet checked and its texture loaded before addSpriteFramesWithDictionary reads
 * the frames with the reader for the sheet's format. Each frame is checked in texture pixels, then
 * converted to points and stored under its name and aliases. A problem with the sheet or its
 * texture adds nothing, while a problem with one frame is logged and skips that frame alone. Files
 * that loaded are remembered by full path, so adding one again returns at once.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/sprites/TextureCache.h"

namespace rp {
namespace {

// Raising this also needs a case in the switch of addSpriteFramesWithDictionary, whose default
// branch reads a format with readFormat3.
constexpr int kNewestFormat = 3;

// Reads the number and brace texts of sheet descriptions ("12.5", "{1,2}", "{{1,2},{3,4}}"). Blanks
// are allowed around every part; anything else, and numbers that are not finite, is refused.
class BraceReader {
 public:
  // The reader only views the text, which has to outlive it.
  explicit BraceReader(std::string_view text) : text_(text) {}

  // Takes the longest run of characters a number may contain and requires from_chars to use all of
  // it, so "1-2" is refused instead of being read as 1. An empty run, a leading plus sign and a
  // value too large for a float, such as "1e99", fail as well.
  std::optional<float> number() {
    skipBlanks();
    std::size_t end = position_;
    while (end < text_.size() && std::string_view("+-.0123456789eE").find(text_[end]) != std::string_view::npos) ++end;
    float value = 0;
    auto [stop, failure] = std::from_chars(text_.data() + position_, text_.data() + end, value);
    if (failure != std::errc() || stop != text_.data() + end || !std::isfinite(value)) return std::nullopt;
    position_ = end;
    return value;
  }

  // A failure part way leaves the position where it stopped; readWhole gives up on the whole text
  // then, so nothing has to be rewound.
  std::optional<Point> pair() {
    if (!take('{')) return std::nullopt;
    std::optional<float> first = number();
    if (!first || !take(',')) return std::nullopt;
    std::optional<float> second = number();
    if (!second || !take('}')) return std::nullopt;
    return Point(*first, *second);
  }

  // "{{1,2},{3,4}}" gives the origin (1, 2) and a size 3 wide and 4 high.
  std::optional<Rect> rect() {
    if (!take('{')) return std::nullopt;
    std::optional<Point> origin = pair();
    if (!origin || !take(',')) return std::nullopt;
    std::optional<Point> size = pair();
    if (!size || !take('}')) return std::nullopt;
    return Rect(*origin, Size(size->x, size->y));
  }

  bool atEnd() {
    skipBlanks();
    return position_ == text_.size();
  }

 private:
  void skipBlanks() {
    while (position_ < text_.size() && std::string_view(" \t\r\n").find(text_[position_]) != std::string_view::npos) {
      ++position_;
    }
  }

  bool take(char expected) {
    skipBlanks();
    // The end is tested first, so a text that is cut short is refused without reading past it.
    if (position_ == text_.size() || text_[position_] != expected) return false;
    ++position_;
    return true;
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

// Accepts a value only when nothing but blanks follows it: "{1,2} " passes and "{1,2}3" does not.
template <class T, class Read>
std::optional<T> readWhole(std::string_view text, Read read) {
  BraceReader reader(text);
  std::optional<T> value = read(reader);
  if (!value || !reader.atEnd()) return std::nullopt;
  return value;
}

std::optional<float> parseNumber(std::string_view text) {
  return readWhole<float>(text, [](BraceReader& r) { return r.number(); });
}
std::optional<Point> parsePoint(std::string_view text) {
  return readWhole<Point>(text, [](BraceReader& r) { return r.pair(); });
}
std::optional<Rect> parseRect(std::string_view text) {
  return readWhole<Rect>(text, [](BraceReader& r) { return r.rect(); });
}

// A frame description as read, in texture pixels, before it is checked against its texture.
struct FrameData {
  // The size is the upright one even for a rotated frame; checkFrame does the swapping.
  Rect rect;
  bool rotated = false;
  Point offset;
  Size originalSize;
  std::vector<std::string> aliases;
};

// Reads the values of one frame description; the first problem ends the reading with `problem` set.
class FrameReader {
 public:
  // The text behind `problem` has to be empty at the start, because ok() takes any content as a
  // failure. Both references have to outlive the reader.
  FrameReader(const Dictionary& description, std::string& problem) : description_(description), problem_(problem) {}

  bool ok() const { return problem_.empty(); }

  const String* text(const char* key) const { return description_.objectForKeyAs<String>(key); }

  // A missing flag counts as false and is no problem.
  bool flag(const char* key) const {
    const String* value = text(key);
    return value && value->boolValue();
  }

  // After a first problem, later reads do nothing, so the message names the value that failed
  // first. A missing optional value gives an empty result without a problem, for the caller to
  // replace with a default; one that is present but malformed is a problem even when optional.
  template <class T>
  std::optional<T> read(const char* key, std::optional<T> (*parse)(std::string_view), bool required) {
    if (!ok()) return std::nullopt;
    const String* value = text(key);
    if (!value) {
      if (required) problem_ = std::string("missing \"") + key + "\"";
      return std::nullopt;
    }
    std::optional<T> parsed = parse(value->getText());
    if (!parsed) problem_ = std::string("bad \"") + key + "\" value '" + value->getText() + "'";
    return parsed;
  }

 private:
  const Dictionary& description_;
  std::string& problem_;
};

Size sizeOf(Point pair) { return {pair.x, pair.y}; }

std::optional<FrameData> readFormat0(FrameReader& reader) {
  auto x = reader.read<float>("x", parseNumber, true);
  auto y = reader.read<float>("y", parseNumber, true);
  auto width = reader.read<float>("width", parseNumber, true);
  auto height = reader.read<float>("height", parseNumber, true);
  auto offsetX = reader.read<float>("offsetX", parseNumber, false);
  auto offsetY = reader.read<float>("offsetY", parseNumber, false);
  auto originalWidth = reader.read<float>("originalWidth", parseNumber, false);
  auto originalHeight = reader.read<float>("originalHeight", parseNumber, false);
  // Past this test the required values are known to be there, so they can be dereferenced.
  if (!reader.ok()) return std::nullopt;
  FrameData frame;
  frame.rect = Rect(*x, *y, *width, *height);
  frame.offset = Point(offsetX.value_or(0), offsetY.value_or(0));
  // Width and height fall back separately: with only originalWidth given, the original height is
  // the frame's own.
  frame.originalSize = Size(originalWidth.value_or(*width), originalHeight.value_or(*height));
  return frame;
}

std::optional<FrameData> readFormat1Or2(FrameReader& reader, bool rotatable) {
  auto rect = reader.read<Rect>("frame", parseRect, true);
  auto offset = reader.read<Point>("offset", parsePoint, false);
  auto sourceSize = reader.read<Point>("sourceSize", parsePoint, false);
  if (!reader.ok()) return std::nullopt;
  FrameData frame;
  frame.rect = *rect;
  // Only format 2 looks at the flag; a format 1 sheet that carries one is still read as upright.
  frame.rotated = rotatable && reader.flag("rotated");
  frame.offset = offset.value_or(Point());
  frame.originalSize = sourceSize ? sizeOf(*sourceSize) : rect->size;
  return frame;
}

std::optional<FrameData> readFormat3(FrameReader& reader, const Dictionary& description) {
  auto rect = reader.read<Rect>("textureRect", parseRect, true);
  auto spriteSize = reader.read<Point>("spriteSize", parsePoint, false);
  auto offset = reader.read<Point>("spriteOffset", parsePoint, false);
  auto sourceSize = reader.read<Point>("spriteSourceSize", parsePoint, false);
  if (!reader.ok()) return std::nullopt;
  FrameData frame;
  // A spriteSize takes the place of the rect's own size: {{0,0},{20,10}} with {18,8} gives a frame
  // 18 by 8 at the same origin. The original size below falls back to this result.
  frame.rect = Rect(rect->origin, spriteSize ? sizeOf(*spriteSize) : rect->size);
  frame.rotated = reader.flag("textureRotated");
  frame.offset = offset.value_or(Point());
  frame.originalSize = sourceSize ? sizeOf(*sourceSize) : frame.rect.size;
  if (const auto* aliases = description.objectForKeyAs<Array>("aliases")) {
    for (const auto& alias : *aliases) {
      // Entries that are not strings are passed over without failing the frame.
      if (const auto* name = as<String>(alias.get())) frame.aliases.push_back(name->getText());
    }
  }
  return frame;
}

std::string describeRect(const Rect& rect) {
  char text[160];
  // %g prints six significant digits, so four floats fit the buffer with room to spare.
  std::snprintf(text, sizeof text, "{{%g,%g},{%g,%g}}", rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  return text;
}

// Checks a frame against its texture; an empty result means the frame is sound.
std::string checkFrame(const FrameData& frame, const Texture2D& texture) {
  // Works in pixels, so it has to run before the conversion to points. Touching the texture's edge
  // is allowed. A rotated frame 40 wide and 20 high at x 100 ends at 120 and fits a texture 128
  // wide; upright it would end at 140 and be refused.
  if (frame.rect.size.width < 0 || frame.rect.size.height < 0) return "negative size";
  if (frame.originalSize.width < 0 || frame.originalSize.height < 0) return "negative original size";
  float coveredWidth = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
  float coveredHeight = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
  if (frame.rect.origin.x < 0 || frame.rect.origin.y < 0 || frame.rect.origin.x + coveredWidth > texture.getPixelsWide() ||
      frame.rect.origin.y + coveredHeight > texture.getPixelsHigh()) {
    return "rect " + describeRect(frame.rect) + (frame.rotated ? " (rotated)" : "") + " reaches outside the " +
           std::to_string(texture.getPixelsWide()) + "x" + std::to_string(texture.getPixelsHigh()) + " texture";
  }
  return {};
}

// The sheet's format, or nothing (with `problem` set) when the sheet cannot be read at all.
std::optional<int> sheetFormat(const Dictionary& sheet, std::string& problem) {
  // The frame loop dereferences this dictionary without a test of its own and relies on this
  // check.
  if (!sheet.objectForKeyAs<Dictionary>("frames")) {
    problem = "no \"frames\" dictionary";
    return std::nullopt;
  }
  const auto* metadata = sheet.objectForKeyAs<Dictionary>("metadata");
  const String* format = metadata ? metadata->objectForKeyAs<String>("format") : nullptr;
  // A sheet without metadata, or without a format string in it, is read as format 0.
  if (!format) return 0;
  std::optional<float> number = parseNumber(format->getText());
  // Fractions such as "2.5" and numbers outside 0 to kNewestFormat are refused before the cast to
  // int.
  if (!number || *number != std::floor(*number) || *number < 0 || *number > kNewestFormat) {
    problem = "unsupported format '" + format->getText() + "'";
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

// The slash is kept so that a file name can be appended directly; a path without one gives an
// empty string.
std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a directory: "sheets.v2/hero" becomes
  // "sheets.v2/hero.png", while "a/hero.plist" becomes "a/hero.png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
  return path.substr(0, dot) + ".png";
}

std::string textureFileFor(const Dictionary& sheet, const std::string& sheetPath) {
  if (const auto* metadata = sheet.objectForKeyAs<Dictionary>("metadata")) {
    // The first key with a name that is not empty wins. A name starting with a slash is used as it
    // is, any other is taken relative to the sheet's directory, and without a name the sheet's own
    // path with a .png ending is used.
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
      const String* name = metadata->objectForKeyAs<String>(key);
      if (!name || name->getText().empty()) continue;
      if (name->getText().front() == '/') return name->getText();
      return directoryOf(sheetPath) + name->getText();
    }
  }
  return withPngExtension(sheetPath);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
  static SpriteFrameCache cache;
  return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
  std::string fullPath = FileUtils::shared().fullPathForFilename(plistFile);
  if (loadedSheets_.contains(fullPath)) return true;
  std::string error;
  // This reference keeps the dictionary alive while `sheet` below points into it.
  RefPtr<Ref> root = Plist::readFile(fullPath, &error);
  if (!root) {
    logMessage(error);
    return false;
  }
  // The sheet is checked before its texture is loaded, so a broken sheet costs no decoding.
  auto* sheet = as<Dictionary>(root.get());
  std::string problem = "not a sprite sheet (the root is no dictionary)";
  // The result tests whether a format was found, not its value, so format 0 passes. The text set
  // above is logged only when the root is no dictionary; sheetFormat replaces it with its own.
  if (!sheet || !sheetFormat(*sheet, problem)) {
    log("%s: %s; no frames added", fullPath.c_str(), problem.c_str());
    return false;
  }
  Texture2D* texture = TextureCache::shared().addImage(textureFileFor(*sheet, fullPath), &error);
  if (!texture) {
    log("%s: texture not loaded (%s); no frames added", fullPath.c_str(), error.c_str());
    return false;
  }
  addSpriteFramesWithDictionary(sheet, texture, fullPath);
  // Recorded only after the texture loaded and the frames were read, so a failed file is tried
  // afresh on the next call. Frames that were skipped do not prevent it.
  loadedSheets_.insert(fullPath);
  return true;
}

std::size_t SpriteFrameCache::addSpriteFramesWithDictionary(Dictionary* sheet, Texture2D* texture,
                                                           const std::string& sheetName) {
  std::string problem;
  std::optional<int> format;
  if (!sheet) {
    problem = "no sheet";
  } else if (!texture) {
    problem = "no texture";
  } else {
    format = sheetFormat(*sheet, problem);
  }
  if (!format) {
    log("%s: %s; no frames added", sheetName.c_str(), problem.c_str());
    return 0;
  }
  // Sheets give pixels; frames keep points.
  const float scale = texture->getContentScale();
  auto points = [scale](Size size) { return Size(size.width / scale, size.height / scale); };
  std::size_t added = 0;
  for (const auto& [name, value] : *sheet->objectForKeyAs<Dictionary>("frames")) {
    const auto* description = as<Dictionary>(value.get());
    std::string frameProblem = description ? std::string() : "not a dictionary";
    std::optional<FrameData> frame;
    if (description) {
      FrameReader reader(*description, frameProblem);
      switch (*format) {
        case 0:
          frame = readFormat0(reader);
          break;
        case 1:
        case 2:
          frame = readFormat1Or2(reader, *format == 2);
          break;
        default:
          frame = readFormat3(reader, *description);
          break;
      }
    }
    // Runs only on a frame that was read, since its result would otherwise overwrite the reader's
    // problem with an empty one.
    if (frame) frameProblem = checkFrame(*frame, *texture);
    if (!frameProblem.empty()) {
      log("%s: frame '%s' skipped: %s", sheetName.c_str(), name.c_str(), frameProblem.c_str());
      continue;
    }
    auto spriteFrame = makeRef<SpriteFrame>(texture, Rect(frame->rect.origin * (1 / scale), points(frame->rect.size)),
                                            frame->rotated, frame->offset * (1 / scale), points(frame->originalSize));
    // A frame already stored under this name is replaced. The aliases below share the same frame
    // object, and each adds to the count, so a frame with two aliases counts as three.
    frames_[name] = spriteFrame;
    ++added;
    for (const std::string& alias : frame->aliases) {
      frames_[alias] = spriteFrame;
      ++added;
    }
  }
  return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame) frames_[name] = frame;
}

// The cache keeps its reference, so a caller that needs the frame beyond its removal has to retain
// it. An unknown name gives null, which initWithSpriteFrame reports as a failure.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  auto found = frames_.find(name);
  return found == frames_.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  // Without this, adding a sheet again would return true early and leave the cache empty.
  loadedSheets_.clear();
}

}  // namespace rp
