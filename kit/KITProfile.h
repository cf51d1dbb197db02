#pragma once

#include <string>

#include "engine/base/Value.h"

// The loaded form of one profile file, "profiles/<name> profile.plist" under the resource directory:
// attributes, sprite frames, animations and sounds of one kind of object (or of the whole game, for
// "App"). Profiles are flyweights: the registry loads each name once and keeps it for the process.
class KITProfile final : public rp::Ref {
 public:
  // The shared profile of that name, loaded on first request; null when its file is missing, not a
  // dictionary or empty (nothing is cached then, so a later request reads the file again). The
  // registry owns the result; callers that keep it retain it. Throws KITContentError on a malformed
  // section.
  static KITProfile* profileWithName(const std::string& name);
  // Drops the registry's reference to `profile`; a profile the registry does not hold is ignored.
  static void removeProfile(KITProfile* profile);
  // Called when a level is unloaded and when the app ends. It never touches the registry, so every
  // profile handed out stays valid with the frames and animations it holds.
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
};
