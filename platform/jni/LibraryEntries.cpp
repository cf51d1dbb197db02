// The library's own entries: loading into the JVM, which also hands the game's audio to the host's
// com.quorix.ridgeplay.engine.Audio, and where the game's files are on hosts that keep them on disk
// (com.quorix.ridgeplay.engine.GameLib).

#include <jni.h>

#include <utility>

#include "JavaAudioBackend.h"
#include "JniBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  try {
    rp::jni::setJavaVM(vm);
    // The host's classes are visible from this thread only, so the audio class is looked up now.
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) {
      if (auto audio = rp::jni::JavaAudioBackend::create(env)) rp::AudioEngine::setBackend(std::move(audio));
    }
    rp::log("main: JNI_OnLoad: native library loaded");
  } catch (...) {
    // Only the log line and the audio set-up can fail; the library works without them, silently.
  }
  return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_engine_GameLib_setPaths(JNIEnv* env, jclass, jstring resourceRoot,
                                                                         jstring dataDir) {
  rp::jni::guarded(env, [env, resourceRoot, dataDir] {
    if (resourceRoot) rp::FileUtils::shared().setRootDirectory(rp::jni::toUtf8(env, resourceRoot));
    if (dataDir) rp::SettingsStore::shared().setDataDirectory(rp::jni::toUtf8(env, dataDir));
  });
}

}  // extern "C"
