#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace rp {

// Audio through SDL_mixer: one music stream and kChannelCount effect channels. File names are
// resolved with FileUtils::fullPathForFilename; each effect file is decoded once and kept until
// end(). A file that cannot be read is logged and plays nothing.
//
// An effect id names one playing of an effect: its channel and a serial number. Once the channel
// plays something else the old id names nothing, so stopping an effect that already finished never
// stops another. Id 0 is never given out; it is returned when nothing could play.
class SdlMixerAudioBackend final : public AudioBackend {
 public:
  static constexpr int kChannelCount = 32;

  // Opens the audio device (SDL_AUDIODRIVER picks the driver; "dummy" plays into nothing). Throws
  // std::runtime_error with SDL_mixer's message when no device opens.
  SdlMixerAudioBackend();
  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;
  ~SdlMixerAudioBackend() override;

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

  bool isEffectPlaying(unsigned effectId) const;
  bool isMusicPlaying() const;
  bool isMusicPaused() const;
  // Effect files decoded and held.
  std::size_t cachedEffectCount() const { return effects_.size(); }

 private:
  // Null when the file cannot be read or decoded.
  Mix_Chunk* effect(const std::string& file);
  // The channel `effectId` plays on, or −1 when the id names nothing that still plays.
  int channelOf(unsigned effectId) const;

  std::map<std::string, Mix_Chunk*> effects_;
  std::vector<unsigned> channelEffectIds_;
  unsigned nextSerial_ = 0;
  Mix_Music* music_ = nullptr;
  std::string musicPath_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
};

}  // namespace rp
