#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace rp {

// A silent backend that remembers every request, so tests (and runs without a sound device) can see
// what the game asked of audio. Effect ids count from 1; volumes are kept within 0 … 1 as a mixer
// would, while the history keeps the values that were asked for.
class RecordingAudioBackend final : public AudioBackend {
 public:
  struct PlayedEffect {
    std::string file;
    bool loop = false;
    unsigned effectId = 0;
    // The effects volume when the effect started: the game plays sounds silently to warm them up.
    float volume = 1.0f;
  };

  enum class MusicCallKind { kPlay, kStop, kPause, kResume };
  struct MusicCall {
    MusicCallKind kind = MusicCallKind::kPlay;
    // File and loop flag of a kPlay call; empty and false otherwise.
    std::string file;
    bool loop = false;
  };

  RecordingAudioBackend() = default;

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }

  void preloadEffect(const std::string& file) override;
  unsigned playEffect(const std::string& file, bool loop) override;
  void stopEffect(unsigned effectId) override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override { return effectsVolume_; }

  void end() override;

  const std::vector<std::string>& preloadedEffects() const { return preloadedEffects_; }
  const std::vector<PlayedEffect>& playedEffects() const { return playedEffects_; }
  const std::vector<unsigned>& stoppedEffects() const { return stoppedEffects_; }
  int stopAllEffectsCount() const { return stopAllEffectsCount_; }
  const std::vector<MusicCall>& musicCalls() const { return musicCalls_; }
  const std::vector<float>& musicVolumeChanges() const { return musicVolumeChanges_; }
  const std::vector<float>& effectsVolumeChanges() const { return effectsVolumeChanges_; }
  int endCount() const { return endCount_; }

  // Forgets everything, volumes and effect ids included, as if newly made.
  void clear();

 private:
  std::vector<std::string> preloadedEffects_;
  std::vector<PlayedEffect> playedEffects_;
  std::vector<unsigned> stoppedEffects_;
  int stopAllEffectsCount_ = 0;
  std::vector<MusicCall> musicCalls_;
  std::vector<float> musicVolumeChanges_;
  std::vector<float> effectsVolumeChanges_;
  int endCount_ = 0;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned nextEffectId_ = 1;
};

}  // namespace rp
