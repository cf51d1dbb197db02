#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace rp::jni {

// The audio of libridgeplay.so: every request goes to a static method of the Java class
// com.quorix.ridgeplay.engine.Audio, which hands it to the player the Android host installed. File
// names reach Java as full paths (FileUtils). Volumes are kept here, within 0 … 1, as a mixer would.
// Calls may come from any thread: one the JVM does not know yet is attached to it as a daemon. A
// Java exception thrown by the host's player is logged and cleared, never left pending.
class JavaAudioBackend final : public AudioBackend {
 public:
  // Looks the class and its methods up with `env`, which must be able to see the app's classes (the
  // thread of JNI_OnLoad can). Null, with a line in the log, when the class or a method is missing.
  static std::unique_ptr<JavaAudioBackend> create(JNIEnv* env);
  ~JavaAudioBackend() override;
  JavaAudioBackend(const JavaAudioBackend&) = delete;
  JavaAudioBackend& operator=(const JavaAudioBackend&) = delete;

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

 private:
  struct Methods {
    jmethodID playMusic;
    jmethodID stopMusic;
    jmethodID pauseMusic;
    jmethodID resumeMusic;
    jmethodID setMusicVolume;
    jmethodID preloadEffect;
    jmethodID playEffect;
    jmethodID stopEffect;
    jmethodID stopAllEffects;
    jmethodID setEffectsVolume;
    jmethodID end;
  };

  JavaAudioBackend(JavaVM* vm, jclass audioClass, const Methods& methods);

  // The calling thread's environment, null when the JVM cannot give one.
  JNIEnv* environment() const;
  // Calls the void static method `method`, named `name` for the log, with the JNI arguments.
  void callVoid(const char* name, jmethodID method, ...);
  // The Java string of the full path of the content's file name `file`; null when out of memory.
  static jstring pathOf(JNIEnv* env, const std::string& file);
  // Logs and clears a Java exception that `name` left pending; true when there was one.
  static bool clearFailure(JNIEnv* env, const char* name);

  JavaVM* vm_;
  // A global reference; the class stays loaded while the library is.
  jclass class_;
  Methods methods_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
};

}  // namespace rp::jni
