#include "kit/KITProfile.h"

#include <map>

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "kit/KITSupport.h"

namespace {

// Holds the one reference each loaded profile was created with, for the rest of the process.
std::map<std::string, rp::RefPtr<KITProfile>>& registry() {
  static std::map<std::string, rp::RefPtr<KITProfile>> profiles;
  return profiles;
}

}  // namespace

KITProfile* KITProfile::profileWithName(const std::string& name) {
  auto& profiles = registry();
  if (auto found = profiles.find(name); found != profiles.end()) return found->second.get();
  // Held by a RefPtr while loading, so a content error thrown halfway does not leak the profile.
  auto profile = rp::makeRef<KITProfile>();
  if (!profile->loadProfile(name)) return nullptr;
  return profiles.emplace(name, std::move(profile)).first->second.get();
}

void KITProfile::removeProfile(KITProfile* profile) {
  auto& profiles = registry();
  for (auto entry = profiles.begin(); entry != profiles.end(); ++entry) {
    if (entry->second == profile) {
      profiles.erase(entry);
      return;
    }
  }
}

void KITProfile::purge() {}

KITProfile::KITProfile() : spriteFrames(rp::makeRef<rp::Dictionary>()), animations(rp::makeRef<rp::Dictionary>()) {}

bool KITProfile::loadProfile(const std::string& profileName) {
  const rp::FileUtils& files = rp::FileUtils::shared();
  std::string path = files.fullPathForFilename("profiles/" + profileName + " profile.plist");
  // Many level objects have no profile, so a missing file is worth no log line; a broken one is.
  if (!files.fileExists(path)) return false;
  rp::RefPtr<rp::Dictionary> file = rp::Plist::dictionaryFromFile(path);
  if (!file || file->empty()) return false;
  name = profileName;

  // Sections that take part in loading are read in a fixed order whatever the file's order: the
  // image sections add derived attributes, so the attributes come first, and the sounds come last.
  if (auto* section = file->objectForKeyAs<rp::Dictionary>("attributes")) attributes = section;
  if (auto* section = file->objectForKeyAs<rp::Dictionary>("sounds")) {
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
  if (!text) return false;
  if (out) *out = text->boolValue();
  return true;
}

void KITProfile::loadSounds(rp::Dictionary* soundDictionary) {
  if (!soundDictionary) return;
  for (const auto& [key, value] : *soundDictionary) {
    if (auto* files = rp::as<rp::Array>(value.get())) {
      for (const auto& file : *files) {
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
  if (rp::is<rp::Array>(value)) value = randomObject(value);
  const rp::String* file = rp::as<rp::String>(value);
  return file ? file->getCString() : nullptr;
}

int KITProfile::playSoundEffect(const std::string& key, bool loop) {
  const char* file = getSoundForKey(key);
  if (!file) return -1;
  return static_cast<int>(rp::AudioEngine::shared().playEffect(file, loop));
}

void KITProfile::playSounds() {
  if (!sounds) return;
  rp::AudioBackend& audio = rp::AudioEngine::shared();
  for (const auto& [key, value] : *sounds) {
    if (auto* files = rp::as<rp::Array>(value.get())) {
      for (const auto& file : *files) {
        if (auto* text = rp::as<rp::String>(file.get())) audio.playEffect(text->getText(), false);
      }
    } else if (auto* text = rp::as<rp::String>(value.get())) {
      audio.playEffect(text->getText(), false);
    }
  }
}
