/*
 * Loads a profile file and answers lookups of its attributes, frames, animations and sounds. A
 * name missing from the registry goes through loadProfile, where the sheets fill the shared
 * sprite-frame cache and the frame sequences are then resolved against it. Unusable content throws
 * through contentAssert, so a profile enters the registry only after its whole load has succeeded.
 * Later frame and animation lookups read the profile's own dictionaries and no longer need the
 * cache, while sounds are passed to the audio engine by file name.
 */
#include "kit/KITProfile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/audio/AudioEngine.h"
#include "engine/base/PointValue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "kit/KITFrameName.h"
#include "kit/KITSupport.h"

namespace {

// Holds the one reference each loaded profile was created with, for the rest of the process.
std::map<std::string, rp::RefPtr<KITProfile>>& registry() {
  // Built on the first call, so the registry does not depend on the order in which static objects
  // of different source files are initialized.
  static std::map<std::string, rp::RefPtr<KITProfile>> profiles;
  return profiles;
}

// Seconds per frame: the default shows 20 frames a second, and the bounds allow from about 3 to
// 100.
constexpr float kDefaultDelay = 0.05f;
constexpr float kMinDelay = 0.01f;
constexpr float kMaxDelay = 0.33f;

// "delay" in seconds per frame: absent (or not a number) and 0 give the default, anything else is
// kept within the bounds.
float delayFrom(rp::Dictionary* description) {
  float delay = floatValue(description->objectForKey("delay"));
  // NaN needs its own test because every comparison with it is false, so clamp would pass it
  // through. Of the other values, 0.005 and -1 both become 0.01, and 1 becomes 0.33.
  if (delay == 0 || std::isnan(delay)) return kDefaultDelay;
  return std::clamp(delay, kMinDelay, kMaxDelay);
}

void appendFrame(rp::Array* out, rp::SpriteFrame* frame, const std::string& frameName) {
  contentAssert(frame != nullptr,
                stringWithFormat("Missing sprite frame '%s' in resources or spritesheets", frameName.c_str()));
  out->addObject(frame);
}

}  // namespace

KITProfile* KITProfile::profileWithName(const std::string& name) {
  auto& profiles = registry();
  if (auto found = profiles.find(name); found != profiles.end()) return found->second.get();
  // Held by a RefPtr while loading, so a content error thrown halfway does not leak the profile.
  auto profile = rp::makeRef<KITProfile>();
  if (!profile->loadProfile(name)) return nullptr;
  // The returned pointer is to the profile itself, not to the map entry, so loading further
  // profiles does not disturb it.
  return profiles.emplace(name, std::move(profile)).first->second.get();
}

void KITProfile::removeProfile(KITProfile* profile) {
  auto& profiles = registry();
  for (auto entry = profiles.begin(); entry != profiles.end(); ++entry) {
    // The search is by object, since the caller has a profile and not the name it was requested
    // under. Erasing invalidates the iterator, so the loop has to end here; each load makes a new
    // object, so no second entry can match.
    if (entry->second == profile) {
      profiles.erase(entry);
      return;
    }
  }
}

// A profile that nothing else retains is destroyed here, and plain pointers obtained from
// profileWithName then dangle.
void KITProfile::removeAllProfiles() { registry().clear(); }

void KITProfile::purge() { rp::SpriteFrameCache::shared().removeSpriteFrames(); }

// These two dictionaries exist from the start, so loading and lookups use them without a null
// test. attributes and sounds stay null until something supplies them, which is why their readers
// do test.
KITProfile::KITProfile() : spriteFrames(rp::makeRef<rp::Dictionary>()), animations(rp::makeRef<rp::Dictionary>()) {}

bool KITProfile::loadProfile(const std::string& profileName) {
  const rp::FileUtils& files = rp::FileUtils::shared();
  std::string path = files.fullPathForFilename("profiles/" + profileName + " profile.plist");
  // Many level objects have no profile, so a missing file is worth no log line; a broken one is.
  if (!files.fileExists(path)) return false;
  rp::RefPtr<rp::Dictionary> file = rp::Plist::dictionaryFromFile(path);
  if (!file || file->empty()) return false;
  // Set before any section is read, because the content errors raised below quote it.
  name = profileName;

  // Sections that take part in loading are read in a fixed order whatever the file's order: the
  // image sections add derived attributes, so the attributes come first, and the sounds come last.
  if (auto* section = file->objectForKeyAs<rp::Dictionary>("attributes")) attributes = section;
  if (auto* section = file->objectForKeyAs<rp::Array>("spritesheets")) loadSpritesheets(section);
  if (auto* section = file->objectForKeyAs<rp::Dictionary>("sprites")) loadSpriteFrames(section);
  if (auto* section = file->objectForKeyAs<rp::Dictionary>("animations")) loadAnimations(section);
  if (auto* section = file->objectForKeyAs<rp::Dictionary>("sounds")) {
    // loadSounds only preloads the files; lookups and playback read this dictionary, so it has to
    // be kept as well.
    sounds = section;
    loadSounds(section);
  }
  return true;
}

rp::Array* KITProfile::allDefaultAttributeKeys() const { return attributes ? attributes->allKeys() : nullptr; }

rp::Ref* KITProfile::defaultAttributeForKey(const std::string& key) const {
  return attributes ? attributes->objectForKey(key) : nullptr;
}

bool KITProfile::getAttribute(const std::string& key, const char** out) const {
  // The String itself, not stringValue's copy: callers keep the pointer for the life of the process.
  const rp::String* text = rp::as<rp::String>(defaultAttributeForKey(key));
  if (!text || text->getText().empty()) return false;
  if (out) *out = text->getCString();
  return true;
}

bool KITProfile::getAttribute(const std::string& key, float* out) const {
  float value = floatValue(defaultAttributeForKey(key));
  if (value == 0.0f) return false;
  if (out) *out = value;
  return true;
}

bool KITProfile::getAttribute(const std::string& key, bool* out) const {
  const rp::String* text = rp::as<rp::String>(defaultAttributeForKey(key));
  // The text decides whether the attribute is found, not its truth: an attribute that reads as
  // false still returns true here and sets *out to false.
  if (!text) return false;
  if (out) *out = text->boolValue();
  return true;
}

void KITProfile::loadSpritesheets(rp::Array* sheets) {
  if (!sheets) return;
  for (const auto& sheet : *sheets) {
    if (auto* file = rp::as<rp::String>(sheet.get())) {
      rp::SpriteFrameCache::shared().addSpriteFramesWithFile(file->getText());
    }
  }
}

void KITProfile::loadSpriteFrames(rp::Dictionary* sprites) {
  if (!sprites) return;
  for (const auto& [key, value] : *sprites) {
    if (auto* format = rp::as<rp::String>(value.get())) {
      // Bare text is a format for a single frame and brings no animation attributes. With
      // "coin%d.png" the frame is coin0.png, or coin1.png when the cache has no coin0.png.
      loadSpriteFramesForKey(key, format->getText(), 1);
    } else if (auto* description = rp::as<rp::Dictionary>(value.get())) {
      auto* format = description->objectForKeyAs<rp::String>("format");
      auto* frameCount = description->objectForKeyAs<rp::String>("frameCount");
      // Without both values no frames are stored, yet the entry's offset, loop, random and scale
      // are still recorded below.
      if (format && frameCount) loadSpriteFramesForKey(key, format->getText(), static_cast<int>(intValue(frameCount)));
      setupAnimationAttributes(key, description);
    }
  }
}

void KITProfile::checkFrameNameFormat(const char* section, const std::string& key, const std::string& format,
                                      bool withDirection) const {
  std::string problem;
  // A trial run with frame 0 is enough: whether a format is accepted depends on its conversions
  // and on whether there is a direction, not on the values filled in. Any non-null direction would
  // do.
  const bool usable = KITFormatFrameName(format, withDirection ? "" : nullptr, 0, &problem).has_value();
  contentAssert(usable, stringWithFormat("The string '%s.%s.format' = '%s' is not a usable frame-name format in the "
                                         "plist for: %s (%s)",
                                         section, key.c_str(), format.c_str(), name.c_str(), problem.c_str()));
}

void KITProfile::checkFrameCount(const char* section, const std::string& key, int count) const {
  contentAssert(count <= kMaxFrameCount,
                stringWithFormat("The number '%s.%s.frameCount' = %d is more than the %d frames allowed in the plist "
                                 "for: %s",
                                 section, key.c_str(), count, kMaxFrameCount, name.c_str()));
}

void KITProfile::loadSpriteFramesForKey(const std::string& key, const std::string& format, int count) {
  // All checks come before the frames are collected, and the array is stored last, so an entry
  // that fails leaves nothing under its key.
  contentAssert(count > 0, stringWithFormat("The number 'sprites.%s.frameCount' is required in the plist for: %s",
                                            key.c_str(), name.c_str()));
  checkFrameCount("sprites", key, count);
  contentAssert(!format.empty(), stringWithFormat("The string 'sprites.%s.format' is required in the plist for: %s",
                                                  key.c_str(), name.c_str()));
  checkFrameNameFormat("sprites", key, format, false);
  auto frames = rp::makeRef<rp::Array>();
  initArrayWithSpriteFrames(frames.get(), format, nullptr, count);
  spriteFrames->setObject(frames.get(), key);
}

void KITProfile::loadAnimations(rp::Dictionary* animationDictionary) {
  if (!animationDictionary) return;
  for (const auto& [key, value] : *animationDictionary) {
    if (auto* description = rp::as<rp::Dictionary>(value.get())) {
      loadAnimation(key, description);
    } else if (auto* descriptions = rp::as<rp::Array>(value.get())) {
      // Positions in this array are the indexes that animationForKey takes. Entries that are not
      // dictionaries are skipped before loading and take up no index, and an empty array stays
      // stored as a key with zero variants.
      auto variants = rp::makeRef<rp::Array>();
      for (const auto& element : *descriptions) {
        auto* variant = rp::as<rp::Dictionary>(element.get());
        if (!variant) continue;
        // loadAnimation leaves its result in animations[key], so each variant must be collected
        // before the next one overwrites it. For variants A, B and C the key holds A, then B, then
        // C, and after the loop the array of all three. They also share their attribute keys:
        // where several variants give a "loop", the last one stands.
        loadAnimation(key, variant);
        variants->addObject(animations->objectForKey(key));
      }
      animations->setObject(variants.get(), key);
    }
  }
}

void KITProfile::loadAnimation(const std::string& key, rp::Dictionary* description) {
  if (!description) return;
  const std::string format = stringValue(description->objectForKey("format"));
  auto* list = description->objectForKeyAs<rp::Array>("list");
  auto* directions = description->objectForKeyAs<rp::Dictionary>("directions");
  const int frameCount = static_cast<int>(intValue(description->objectForKey("frameCount")));
  const float delay = delayFrom(description);
  // A list names its frames itself, so only an entry without one must bring a frame count and a
  // format.
  if (!list) {
    contentAssert(frameCount > 0,
                  stringWithFormat("The number 'animations.%s.frameCount' is required in the plist for: %s",
                                   key.c_str(), name.c_str()));
    checkFrameCount("animations", key, frameCount);
    contentAssert(!format.empty(),
                  stringWithFormat("The string 'animations.%s.format' is required in the plist for: %s", key.c_str(),
                                   name.c_str()));
  }
  // With the format "walk_%s_%02d", the directions "up" and "down" and 4 frames, this makes two
  // animations, in the dictionary's order. They are stored as an array just like variants, so
  // animationForKey picks a direction by its index.
  if (directions) {
    checkFrameNameFormat("animations", key, format, true);
    auto byDirection = rp::makeRef<rp::Array>();
    // The values name the directions; the keys only give their order. Values that are not text are
    // skipped like any value of the wrong type.
    for (const auto& entry : *directions) {
      auto* direction = rp::as<rp::String>(entry.second.get());
      if (!direction) continue;
      auto animation = rp::makeRef<rp::Animation>();
      initAnimationWithFormat(animation.get(), format, direction->getCString(), frameCount, delay);
      byDirection->addObject(animation.get());
    }
    animations->setObject(byDirection.get(), key);
  } else {
    auto animation = rp::makeRef<rp::Animation>();
    if (list) {
      initAnimationWithList(animation.get(), list, delay);
    } else {
      checkFrameNameFormat("animations", key, format, false);
      initAnimationWithFormat(animation.get(), format, nullptr, frameCount, delay);
    }
    animations->setObject(animation.get(), key);
  }
  setupAnimationAttributes(key, description);
}

void KITProfile::setupAnimationAttributes(const std::string& key, rp::Dictionary* description) {
  // Created even when the description turns out to hold nothing to keep, so a profile without an
  // "attributes" section can still end up with an empty dictionary instead of null.
  if (!attributes) attributes = rp::makeRef<rp::Dictionary>();
  if (!description) return;
  const rp::Point offset(floatValue(description->objectForKey("offsetX")),
                         floatValue(description->objectForKey("offsetY")));
  // The key is joined without a separator, so "walk" gives "walkoffset". An offsetX of 3 alone is
  // stored as (3, 0); when both are 0 or absent, an existing "walkoffset" from the attributes
  // section stays.
  if (offset.x != 0 || offset.y != 0) attributes->setObject(rp::makeRef<rp::PointValue>(offset).get(), key + "offset");
  for (const char* kept : {"loop", "random", "scale"}) {
    // Values that are not text are passed over, which likewise leaves an attribute already stored
    // under that key in place.
    if (auto* text = description->objectForKeyAs<rp::String>(kept)) attributes->setObject(text, key + kept);
  }
}

void KITProfile::initAnimationWithFormat(rp::Animation* animation, const std::string& format, const char* direction,
                                         int count, float delay) {
  if (!animation) return;
  auto frames = rp::makeRef<rp::Array>();
  initArrayWithSpriteFrames(frames.get(), format, direction, count);
  // The frames are gathered in a temporary array first, so a missing one throws before the
  // animation has received any.
  for (const auto& frame : *frames) animation->addSpriteFrame(rp::as<rp::SpriteFrame>(frame.get()));
  animation->setDelayPerUnit(delay);
}

void KITProfile::initAnimationWithList(rp::Animation* animation, rp::Array* names, float delay) {
  if (!animation) return;
  auto frames = rp::makeRef<rp::Array>();
  initArrayWithSpriteFrames(frames.get(), names);
  for (const auto& frame : *frames) animation->addSpriteFrame(rp::as<rp::SpriteFrame>(frame.get()));
  animation->setDelayPerUnit(delay);
}

void KITProfile::initArrayWithSpriteFrames(rp::Array* out, const std::string& format, const char* direction,
                                           int count) {
  if (!out) return;
  const rp::SpriteFrameCache& cache = rp::SpriteFrameCache::shared();
  // Wide enough that the extra frame of a sequence numbered from 1 cannot overflow.
  long long last = count;
  for (long long i = 0; i < last; ++i) {
    std::string problem;
    std::optional<std::string> frameName = KITFormatFrameName(format, direction, static_cast<int>(i), &problem);
    contentAssert(frameName.has_value(),
                  stringWithFormat("The frame-name format '%s' is not usable in the plist for: %s (%s)", format.c_str(),
                                   name.c_str(), problem.c_str()));
    rp::SpriteFrame* frame = cache.spriteFrameByName(*frameName);
    // Only frame 0 may be missing, and it then extends the range by one to keep the count. For
    // "a%d" and 3 frames the result is a0, a1, a2, or a1, a2, a3 when a0 is not in the cache. From
    // index 1 on, a null frame goes to appendFrame, which throws. A format without a number asks
    // for the same name each time, so if that is missing the second round throws.
    if (frame || i > 0) {
      appendFrame(out, frame, *frameName);
    } else {
      ++last;
    }
  }
}

void KITProfile::initArrayWithSpriteFrames(rp::Array* out, rp::Array* names) {
  if (!out || !names) return;
  const rp::SpriteFrameCache& cache = rp::SpriteFrameCache::shared();
  for (const auto& entry : *names) {
    if (auto* frameName = rp::as<rp::String>(entry.get())) {
      // Order and repeats are kept, so a name listed twice is shown twice. Names are used
      // literally: a '%' has no special meaning here, and there is no second try as for frame 0.
      appendFrame(out, cache.spriteFrameByName(frameName->getText()), frameName->getText());
    }
  }
}

rp::SpriteFrame* KITProfile::spriteFrameForKey(const std::string& key) const { return spriteFrameForKey(key, 0); }

rp::SpriteFrame* KITProfile::spriteFrameForKey(const std::string& key, int index) const {
  const auto* frames = spriteFrames->objectForKeyAs<rp::Array>(key);
  // A negative index has to be refused before the cast below, which would turn it into a huge
  // unsigned position.
  if (!frames || index < 0) return nullptr;
  return rp::as<rp::SpriteFrame>(frames->objectAtIndex(static_cast<std::size_t>(index)));
}

rp::Animation* KITProfile::animationForKey(const std::string& key, int index) const {
  rp::Ref* stored = animations->objectForKey(key);
  // A single animation is tried first, which is why the index, even -1, does not matter for it.
  if (auto* animation = rp::as<rp::Animation>(stored)) return animation;
  const auto* variants = rp::as<rp::Array>(stored);
  if (!variants || index < 0 || variants->empty()) return nullptr;
  // With 3 variants, index 7 gives min(7, 2) = 2, the last one. The subtraction cannot wrap
  // because an empty array has already returned null.
  const std::size_t entry = std::min(static_cast<std::size_t>(index), variants->count() - 1);
  return rp::as<rp::Animation>(variants->objectAtIndex(entry));
}

int KITProfile::animationForKeyCount(const std::string& key) const {
  rp::Ref* stored = animations->objectForKey(key);
  if (const auto* variants = rp::as<rp::Array>(stored)) return static_cast<int>(variants->count());
  return rp::is<rp::Animation>(stored) ? 1 : 0;
}

bool KITProfile::hasAnimation(const std::string& key) const {
  // False for a key that holds variants or directions, even if the array has just one entry.
  return rp::is<rp::Animation>(animations->objectForKey(key));
}

bool KITProfile::hasAnimation(const std::string& key, int index) const {
  const auto* variants = animations->objectForKeyAs<rp::Array>(key);
  // Stricter than animationForKey: with 3 variants, index 7 is false here although that lookup
  // would return the last one.
  return variants && index >= 0 && static_cast<std::size_t>(index) < variants->count();
}

void KITProfile::loadSounds(rp::Dictionary* soundDictionary) {
  if (!soundDictionary) return;
  for (const auto& [key, value] : *soundDictionary) {
    if (auto* files = rp::as<rp::Array>(value.get())) {
      for (const auto& file : *files) {
        // Inside an array, an entry that is not text is skipped, whereas a sound that is neither
        // text nor an array raises an error below.
        if (auto* text = rp::as<rp::String>(file.get())) loadSound(text);
      }
    } else if (auto* text = rp::as<rp::String>(value.get())) {
      loadSound(text);
    } else {
      contentAssert(false, stringWithFormat("What's this sound '%s'? Expecting a string or array.", key.c_str()));
    }
  }
}

void KITProfile::loadSound(rp::String* file) {
  if (file) rp::AudioEngine::shared().preloadEffect(file->getText());
}

const char* KITProfile::getSoundForKey(const std::string& key) const {
  if (!sounds) return nullptr;
  rp::Ref* value = sounds->objectForKey(key);
  // Picked anew on each call, so repeated calls can give different files. If the pick is not text
  // the result is null, even when other entries are usable.
  if (rp::is<rp::Array>(value)) value = randomObject(value);
  const rp::String* file = rp::as<rp::String>(value);
  // The text belongs to the sound dictionary, so the pointer is good only while this profile keeps
  // that dictionary.
  return file ? file->getCString() : nullptr;
}

int KITProfile::playSoundEffect(const std::string& key, bool loop) {
  const char* file = getSoundForKey(key);
  // The audio engine is not called at all in this case, so -1 is not an effect that could be
  // stopped.
  if (!file) return -1;
  return static_cast<int>(rp::AudioEngine::shared().playEffect(file, loop));
}

void KITProfile::playSounds() {
  if (!sounds) return;
  // The volume is left as it is, so a caller that wants this to be silent must lower it
  // beforehand.
  rp::AudioBackend& audio = rp::AudioEngine::shared();
  for (const auto& [key, value] : *sounds) {
    if (auto* files = rp::as<rp::Array>(value.get())) {
      for (const auto& file : *files) {
        // Each call starts an effect without waiting for the previous one to end, so the profile's
        // sounds overlap.
        if (auto* text = rp::as<rp::String>(file.get())) audio.playEffect(text->getText(), false);
      }
    } else if (auto* text = rp::as<rp::String>(value.get())) {
      audio.playEffect(text->getText(), false);
    }
  }
}
