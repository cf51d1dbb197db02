#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"

namespace rp {

// Sprite frames by name, filled from sprite sheets: property lists with a "frames" dictionary (frame
// name to frame description) and a "metadata" dictionary ("format", texture file names), as sheet
// packers such as TexturePacker and Zwoptex write them. Four description formats exist; "metadata.format"
// picks one (0 without metadata):
//
//   0  "x", "y", "width", "height" (required), "offsetX", "offsetY", "originalWidth", "originalHeight"
//   1  "frame" = "{{x,y},{w,h}}" (required), "offset" = "{x,y}", "sourceSize" = "{w,h}"
//   2  as 1, plus "rotated" (boolean); "sourceColorRect" is implied by the others and not read
//   3  "textureRect" = "{{x,y},{w,h}}" (required), "spriteSize", "spriteOffset", "spriteSourceSize",
//      "textureRotated", and "aliases" (further names of the same frame)
//
// All values are in texture pixels; sizes are the frame as shown, before any rotation (see
// SpriteFrame). Optional values default to no offset and no trimming. A frame whose description is
// broken (a missing required value, text that is not a number or "{...}" of numbers, a negative
// size, a rect reaching outside the texture) is skipped with one log line naming the sheet and the
// frame; the other frames are still added.
//
// The frames returned belong to the cache; retain one to keep it past a removal.
class SpriteFrameCache {
 public:
  static SpriteFrameCache& shared();

  SpriteFrameCache() = default;
  SpriteFrameCache(const SpriteFrameCache&) = delete;
  SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

  // Adds the frames of the sheet file `plistFile` (resolved by FileUtils). The texture is the file
  // named by "metadata.realTextureFileName", else "metadata.textureFileName", else the sheet's own
  // name with the extension ".png"; a relative texture name is taken from the sheet's directory.
  // When the sheet or its texture cannot be read, nothing is added and one line is logged. A sheet
  // already added is not read again until removeSpriteFrames(). Returns whether the sheet's frames
  // are in the cache.
  bool addSpriteFramesWithFile(const std::string& plistFile);
  // Adds the frames of a sheet's root dictionary, cut from `texture`; `sheetName` names the sheet in
  // log lines. Returns how many frame names were added (aliases included).
  std::size_t addSpriteFramesWithDictionary(Dictionary* sheet, Texture2D* texture, const std::string& sheetName);
  // Adds or replaces the frame of `name`; a later sheet's frame of the same name replaces it too.
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  // Null when the cache has no frame of that name; this is an ordinary question, so nothing is logged.
  SpriteFrame* spriteFrameByName(const std::string& name) const;
  std::size_t count() const { return frames_.size(); }

  void removeSpriteFrameByName(const std::string& name);
  // Removes every frame, and forgets which sheets were added.
  void removeSpriteFrames();

 private:
  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
  std::unordered_set<std::string> loadedSheets_;
};

}  // namespace rp
