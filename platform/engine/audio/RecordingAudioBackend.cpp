/*
 * Turns audio requests into list entries or counter steps and plays nothing. Background music
 * calls share one list, so their order relative to each other is kept, while effects, stops and
 * volumes have lists of their own. The volume setters also update a current level, and playEffect
 * copies the effects level into its record.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace rp {
namespace {

float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
  musicCalls_.push_back({MusicCallKind::kPlay, file, loop});
}

void RecordingAudioBackend::stopBackgroundMusic() { musicCalls_.push_back({MusicCallKind::kStop, {}, false}); }

void RecordingAudioBackend::pauseBackgroundMusic() { musicCalls_.push_back({MusicCallKind::kPause, {}, false}); }

void RecordingAudioBackend::resumeBackgroundMusic() { musicCalls_.push_back({MusicCallKind::kResume, {}, false}); }

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
  // The history takes the value before clamping: a request for 1.5 is recorded as 1.5, while the
  // getter then returns 1.0.
  musicVolumeChanges_.push_back(volume);
  musicVolume_ = clampVolume(volume);
}

void RecordingAudioBackend::preloadEffect(const std::string& file) { preloadedEffects_.push_back(file); }

unsigned RecordingAudioBackend::playEffect(const std::string& file, bool loop) {
  unsigned effectId = nextEffectId_++;
  playedEffects_.push_back({file, loop, effectId, effectsVolume_});
  return effectId;
}

void RecordingAudioBackend::stopEffect(unsigned effectId) { stoppedEffects_.push_back(effectId); }

void RecordingAudioBackend::stopAllEffects() { ++stopAllEffectsCount_; }

void RecordingAudioBackend::setEffectsVolume(float volume) {
  effectsVolumeChanges_.push_back(volume);
  effectsVolume_ = clampVolume(volume);
}

void RecordingAudioBackend::end() { ++endCount_; }

// Assigning a fresh object resets every field at once, so no field has to be listed here.
void RecordingAudioBackend::clear() { *this = RecordingAudioBackend(); }

}  // namespace rp
