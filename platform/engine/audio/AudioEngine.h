#pragma once

#include <memory>
#include <string>

namespace rp {

// What the game asks of audio. File names are as the content gives them (relative to the resource
// directory); a backend resolves them itself.
class AudioBackend {
 public:
  virtual ~AudioBackend();

  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;
  virtual float getBackgroundMusicVolume() const = 0;

  virtual void preloadEffect(const std::string& file) = 0;
  // Returns the id of the playing effect, for stopEffect.
  virtual unsigned playEffect(const std::string& file, bool loop) = 0;
  virtual void stopEffect(unsigned effectId) = 0;
  virtual void stopAllEffects() = 0;
  virtual void setEffectsVolume(float volume) = 0;
  virtual float getEffectsVolume() const = 0;

  // Stops everything and frees what the backend holds.
  virtual void end() = 0;
};

// The process-wide audio engine: forwards to the installed backend. Until a host installs one, a
// silent recording backend serves.
class AudioEngine {
 public:
  static AudioBackend& shared();
  // Installs `backend` (null restores a fresh recording backend) and returns the previous one.
  static std::unique_ptr<AudioBackend> setBackend(std::unique_ptr<AudioBackend> backend);
};

}  // namespace rp
