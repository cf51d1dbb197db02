// The native methods of the host's com.quorix.ridgeplay.ui.Menu. The host's menu thread calls them,
// also while the renderer thread plays; LevelLayer's statics are safe for that (see LevelLayer.h).

#include <jni.h>

#include "Game/LevelLayer.h"
#include "JniBridge.h"

namespace {

// Positions passed to LevelLayer's user info getters: 0 and 1 are read as ints, 3 as a string.
// getUserInfo below takes its index from Java instead.
constexpr int kMaxScoreIndex = 0;
constexpr int kLastScoreIndex = 1;
constexpr int kLastResultIndex = 3;

}  // namespace

extern "C" {

// The typed neutral value makes guarded return a jint; on a C++ exception, Java sees the pending
// RuntimeException rather than the 0.
JNIEXPORT jint JNICALL Java_com_quorix_ridgeplay_ui_Menu_getMaxLevel(JNIEnv* env, jclass) {
  return rp::jni::guarded(env, jint{0}, [] { return jint{LevelLayer::getMaxLevel()}; });
}

// Null is returned with a Java exception pending, whether the lookup threw or the JVM had no
// memory for the string.
JNIEXPORT jstring JNICALL Java_com_quorix_ridgeplay_ui_Menu_getLastResult(JNIEnv* env, jclass) {
  return rp::jni::guarded(env, jstring{nullptr},
                          [env] { return rp::jni::newJavaString(env, LevelLayer::getUserInfoString(kLastResultIndex)); });
}

JNIEXPORT jint JNICALL Java_com_quorix_ridgeplay_ui_Menu_getMaxScore(JNIEnv* env, jclass) {
  return rp::jni::guarded(env, jint{-1}, [] { return jint{LevelLayer::getUserInfoInt(kMaxScoreIndex)}; });
}

JNIEXPORT jint JNICALL Java_com_quorix_ridgeplay_ui_Menu_getLastScore(JNIEnv* env, jclass) {
  return rp::jni::guarded(env, jint{-1}, [] { return jint{LevelLayer::getUserInfoInt(kLastScoreIndex)}; });
}

// The index is handed on as it came, with no range check here.
JNIEXPORT jint JNICALL Java_com_quorix_ridgeplay_ui_Menu_getUserInfo(JNIEnv* env, jclass, jint index) {
  return rp::jni::guarded(env, jint{-1}, [index] { return jint{LevelLayer::getUserInfoInt(index)}; });
}

// The level goes through unchanged; with no result to return, only the pending exception tells
// Java of a failure.
JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_ui_Menu_setCurrentLevel(JNIEnv* env, jclass, jint level) {
  rp::jni::guarded(env, [level] { LevelLayer::setCurrentLevel(level); });
}

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_ui_Menu_setPlayerSelected(JNIEnv* env, jclass, jint player) {
  rp::jni::guarded(env, [player] { LevelLayer::setPlayerSelected(player); });
}

}  // extern "C"
