#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteFrame.h"

// The loaded form of one profile file, "profiles/<name> profile.plist" under the resource directory:
// attributes, sprite frames, animations and sounds of one kind of object (or of the whole game, for
// "App"). Profiles are flyweights: the registry loads each name once and keeps it for the process.
//
// Images: "spritesheets" names sheets for the engine's sprite-frame cache; "sprites" and
// "animations" name frame sequences by frame-name formats (see KITFrameName.h) or lists, checked
// against the cache while loading. Every content error in them stops with the content assertion.
// The profile holds its frames and animations, so they outlive purge().
class KITProfile final : public rp::Ref {
 public:
  // The most frames one "frameCount" may ask for. A format without a frame number names one frame
  // as often as it is told to, and a count past this is a slip of the profile's author, not art.
  static constexpr int kMaxFrameCount = 1000;

  // The shared profile of that name, loaded on first request; null when its file is missing, not a
  // dictionary or empty (nothing is cached then, so a later request reads the file again). The
  // registry owns the result; callers that keep it retain it. Throws KITContentError on a malformed
  // section.
  static KITProfile* profileWithName(const std::string& name);
  // Drops the registry's reference to `profile`; a profile the registry does not hold is ignored.
  static void removeProfile(KITProfile* profile);
  // Drops the registry's references to every profile, so that the next request reads its file
  // again: for a process whose content root changes under it, as the tests' does.
  static void removeAllProfiles();
  // Empties the engine's sprite-frame cache; called when a level is unloaded and when the app ends.
  // It never touches the registry, so every profile handed out stays valid with the frames and
  // animations it holds, but its sheets are not loaded into the cache again.
  static void purge();

  KITProfile();

  // Reads the profile file of `profileName` into this object; false when there is no usable file.
  bool loadProfile(const std::string& profileName);

  // Autoreleased array of the attribute keys in file order, or null without attributes.
  rp::Array* allDefaultAttributeKeys() const;
  rp::Ref* defaultAttributeForKey(const std::string& key) const;
  // The getters report "not found" through their result and then leave `*out` as it was.
  // Text: found when not empty; `*out` points into the profile, valid as long as the profile lives.
  bool getAttribute(const std::string& key, const char** out) const;
  // Number: found when not 0, so the text "0" counts as not found.
  bool getAttribute(const std::string& key, float* out) const;
  // Boolean: found when the attribute is text.
  bool getAttribute(const std::string& key, bool* out) const;

  // Loading of the image sections, called by loadProfile with the sheets first, so that the frames
  // of "sprites" and "animations" are in the cache when they are looked up. Entries of the wrong
  // type are skipped.
  void loadSpritesheets(rp::Array* sheets);
  void loadSpriteFrames(rp::Dictionary* sprites);
  // Stores the `count` frames of `format` as spriteFrames[key].
  void loadSpriteFramesForKey(const std::string& key, const std::string& format, int count);
  void loadAnimations(rp::Dictionary* animationDictionary);
  // Stores one animation, or with "directions" an array of one per direction, as animations[key].
  void loadAnimation(const std::string& key, rp::Dictionary* description);
  // Adds key + "offset" (a PointValue, when either offset is not 0), key + "loop", key + "random"
  // and key + "scale" to the attributes, replacing what was there.
  void setupAnimationAttributes(const std::string& key, rp::Dictionary* description);
  // Fill `animation` with its frames and `delay` seconds per frame; `direction` may be null.
  void initAnimationWithFormat(rp::Animation* animation, const std::string& format, const char* direction, int count,
                               float delay);
  void initAnimationWithList(rp::Animation* animation, rp::Array* names, float delay);
  // Appends `count` frames named by `format` to `out`, numbered from 0, or from 1 when frame 0 is
  // not in the cache; any other missing frame stops with the content assertion.
  void initArrayWithSpriteFrames(rp::Array* out, const std::string& format, const char* direction, int count);
  // Appends the frames of the text entries of `names`, each of which must be in the cache.
  void initArrayWithSpriteFrames(rp::Array* out, rp::Array* names);

  // Frame `index` of the sprite `key`; null when there is no such sprite or frame.
  rp::SpriteFrame* spriteFrameForKey(const std::string& key) const;
  rp::SpriteFrame* spriteFrameForKey(const std::string& key, int index) const;
  // A single animation whatever the index; of an array of variants, entry min(index, last), and
  // null for index -1 (which asks for a single animation) or any other negative index.
  rp::Animation* animationForKey(const std::string& key, int index) const;
  // Entries of an array of variants, 1 for a single animation, 0 for none.
  int animationForKeyCount(const std::string& key) const;
  // Whether a single animation is stored under `key`.
  bool hasAnimation(const std::string& key) const;
  // Whether an array of variants is stored under `key` and has an entry `index`.
  bool hasAnimation(const std::string& key, int index) const;

  // Preloads every file named by the sound dictionary; an entry that is neither text nor an array
  // stops with the content assertion.
  void loadSounds(rp::Dictionary* soundDictionary);
  void loadSound(rp::String* file);
  // The file of the sound `key`, picked at random when the entry lists several; null when there is
  // no such sound.
  const char* getSoundForKey(const std::string& key) const;
  // The id of the playing effect, for stopping a looped sound; -1 when there is no such sound.
  int playSoundEffect(const std::string& key, bool loop);
  // Plays every file once. The game does this with the effects volume at 0 so that each sound is
  // decoded before it is first needed.
  void playSounds();

  std::string name;
  rp::RefPtr<rp::Dictionary> attributes;
  rp::RefPtr<rp::Dictionary> spriteFrames;
  rp::RefPtr<rp::Dictionary> animations;
  rp::RefPtr<rp::Dictionary> sounds;

 private:
  // Stops with the content assertion, naming the profile, "section.key" and the format, when
  // `format` cannot name frames (with a direction, when `withDirection`).
  void checkFrameNameFormat(const char* section, const std::string& key, const std::string& format,
                            bool withDirection) const;
  // Stops with the content assertion, naming the profile and "section.key", when `count` is more
  // than kMaxFrameCount.
  void checkFrameCount(const char* section, const std::string& key, int count) const;
};
