// The library's own entries: loading into the JVM, and where the game's files are on hosts that keep
// them on disk (com.quorix.ridgeplay.engine.GameLib).

#include <jni.h>

#include "JniBridge.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  try {
    rp::jni::setJavaVM(vm);
    rp::log("main: JNI_OnLoad: native library loaded");
  } catch (...) {
    // Only the log line can fail, and the library works without it.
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
