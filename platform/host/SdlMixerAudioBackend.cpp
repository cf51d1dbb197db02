/*
 * Plays music and effects through SDL_mixer for the audio interface the game calls. The
 * constructor opens the device and the destructor undoes that after end() has freed what was
 * loaded. Both kinds of sound resolve their file name to a full path first: music keeps just the
 * last file loaded, while effects stay in a map until end(). playEffect records the id it gives
 * out per channel, and stopEffect and isEffectPlaying go through channelOf to check an id against
 * that record before touching the channel.
 */
#include "host/SdlMixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace rp {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;

// Clamps to 0 … 1, then scales to SDL_mixer's whole steps of 0 … 128: 0.5 gives 64, and 0.3 gives
// 38.4, rounded to 38.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() : channelEffectIds_(kChannelCount, 0) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw std::runtime_error(std::string("cannot start SDL audio: ") + SDL_GetError());
  }
  // Decoders for compressed music; WAV needs none, so a missing one only limits the formats.
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
    // The destructor does not run when a constructor throws, so SDL is wound back here. The
    // message is copied first because the clean-up calls may replace it.
    std::string reason = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("cannot open the audio device: " + reason);
  }
  Mix_AllocateChannels(kChannelCount);
  Mix_Volume(-1, mixerVolume(effectsVolume_));
  Mix_VolumeMusic(mixerVolume(musicVolume_));
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  // Chunks and music have to be freed while the device is still open.
  end();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
  std::string path = FileUtils::shared().fullPathForFilename(file);
  // The same file again reuses the loaded music and starts it over. After a failed load music_ is
  // null and the path empty, so the next call tries to load again.
  if (!music_ || path != musicPath_) {
    stopBackgroundMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
      log("cannot play music %s: %s", path.c_str(), Mix_GetError());
      return;
    }
    musicPath_ = path;
  }
  // SDL_mixer counts plays: 1 plays once, -1 without end.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) log("cannot play music %s: %s", path.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopBackgroundMusic() {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  musicPath_.clear();
}

void SdlMixerAudioBackend::pauseBackgroundMusic() { Mix_PauseMusic(); }

void SdlMixerAudioBackend::resumeBackgroundMusic() { Mix_ResumeMusic(); }

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlMixerAudioBackend::preloadEffect(const std::string& file) { effect(file); }

unsigned SdlMixerAudioBackend::playEffect(const std::string& file, bool loop) {
  Mix_Chunk* chunk = effect(file);
  if (!chunk) return 0;
  // Here the number counts repeats after the first play, so 0 plays once, unlike Mix_PlayMusic.
  // Channel -1 asks for any free one; when all are busy the call fails and the caller gets 0.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannelCount) {
    log("cannot play effect %s: %s", file.c_str(), Mix_GetError());
    return 0;
  }
  // The channel sits in the low part of the id and a serial number above it. When the serial
  // wraps, the one combination that would give 0 is skipped.
  unsigned effectId = 0;
  while (effectId == 0) effectId = ++nextSerial_ * kChannelCount + static_cast<unsigned>(channel);
  // Overwriting the entry is what makes the channel's earlier id stale.
  channelEffectIds_[static_cast<std::size_t>(channel)] = effectId;
  return effectId;
}

void SdlMixerAudioBackend::stopEffect(unsigned effectId) {
  int channel = channelOf(effectId);
  if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  Mix_Volume(-1, mixerVolume(effectsVolume_));
}

void SdlMixerAudioBackend::end() {
  // Playback stops before the chunks it reads are freed. The device stays open and nextSerial_
  // keeps counting, so effects can be loaded and played again afterwards without soon repeating an
  // old id.
  Mix_HaltChannel(-1);
  stopBackgroundMusic();
  for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
  effects_.clear();
  std::fill(channelEffectIds_.begin(), channelEffectIds_.end(), 0u);
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned effectId) const {
  int channel = channelOf(effectId);
  // A finished effect keeps its entry until the channel is reused, so a matching id alone does not
  // prove that it still sounds.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

// Mix_PlayingMusic also counts paused music as playing, hence the second test.
bool SdlMixerAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

bool SdlMixerAudioBackend::isMusicPaused() const { return Mix_PausedMusic() != 0; }

// The map owns the chunk, so the pointer holds until end(). Failures are not remembered: a missing
// file is tried and logged on each call.
Mix_Chunk* SdlMixerAudioBackend::effect(const std::string& file) {
  std::string path = FileUtils::shared().fullPathForFilename(file);
  auto found = effects_.find(path);
  if (found != effects_.end()) return found->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    log("cannot load effect %s: %s", path.c_str(), Mix_GetError());
    return nullptr;
  }
  effects_.emplace(path, chunk);
  return chunk;
}

int SdlMixerAudioBackend::channelOf(unsigned effectId) const {
  if (effectId == 0) return -1;
  // Undoes the sum in playEffect: serial 2 on channel 3 gave 2 * 32 + 3 = 67, and 67 % 32 is 3.
  int channel = static_cast<int>(effectId % kChannelCount);
  if (channelEffectIds_[static_cast<std::size_t>(channel)] != effectId) return -1;
  return channel;
}

}  // namespace rp
