// Natives of the JVM test's com.quorix.ridgeplay.StoreProbe, in a library of their own so that
// nothing of the test reaches libridgeplay.so. This library carries its own copy of the game and of
// the settings store: it writes progress the way the game does into a store directory, and the test
// then points libridgeplay.so at that directory. Every call closes the store again, so the next one
// reads what the other library flushed.

#include <jni.h>

#include <vector>

#include "Game/LevelLayer.h"
#include "JniBridge.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"

namespace {

rp::SettingsStore& storeAt(JNIEnv* env, jstring dataDir) {
  rp::SettingsStore& store = rp::SettingsStore::shared();
  store.setDataDirectory(rp::jni::toUtf8(env, dataDir));
  return store;
}

void closeAfterFlush(rp::SettingsStore& store) {
  store.flush();
  store.close();
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_StoreProbe_completeLevels(JNIEnv* env, jclass, jstring resourceRoot,
                                                                         jstring dataDir, jintArray levels) {
  rp::jni::guarded(env, [&] {
    rp::FileUtils::shared().setRootDirectory(rp::jni::toUtf8(env, resourceRoot));
    const jsize count = levels ? env->GetArrayLength(levels) : 0;
    std::vector<jint> numbers(static_cast<std::size_t>(count));
    if (count > 0) env->GetIntArrayRegion(levels, 0, count, numbers.data());
    rp::SettingsStore& store = storeAt(env, dataDir);
    LevelLayer* layer = LevelLayer::Instance();
    for (jint level : numbers) store.setStringForKey(layer->getLevelNameString(level), "complete");
    closeAfterFlush(store);
  });
}

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_StoreProbe_putString(JNIEnv* env, jclass, jstring dataDir,
                                                                    jstring key, jstring value) {
  rp::jni::guarded(env, [&] {
    rp::SettingsStore& store = storeAt(env, dataDir);
    store.setStringForKey(rp::jni::toUtf8(env, key), rp::jni::toUtf8(env, value));
    closeAfterFlush(store);
  });
}

JNIEXPORT void JNICALL Java_com_quorix_ridgeplay_StoreProbe_putInt(JNIEnv* env, jclass, jstring dataDir, jstring key,
                                                                 jint value) {
  rp::jni::guarded(env, [&] {
    rp::SettingsStore& store = storeAt(env, dataDir);
    store.setIntegerForKey(rp::jni::toUtf8(env, key), value);
    closeAfterFlush(store);
  });
}

JNIEXPORT jstring JNICALL Java_com_quorix_ridgeplay_StoreProbe_getString(JNIEnv* env, jclass, jstring dataDir,
                                                                       jstring key) {
  return rp::jni::guarded(env, jstring{nullptr}, [&]() -> jstring {
    rp::SettingsStore& store = storeAt(env, dataDir);
    const std::string name = rp::jni::toUtf8(env, key);
    jstring result = store.hasKey(name) ? rp::jni::newJavaString(env, store.getStringForKey(name)) : nullptr;
    store.close();
    return result;
  });
}

}  // extern "C"
