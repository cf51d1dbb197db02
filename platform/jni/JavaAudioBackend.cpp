/*
 * Forwards the game's audio requests to static Java methods through JNI. The factory resolves the
 * class and the method ids once and yields an object only when they are complete, so later calls
 * use the ids unchecked. A request then fetches the calling thread's environment, makes the call
 * and clears a Java exception, so a failure costs sound but not the game. Requests with a file
 * name build and free a Java string themselves; the others share one variadic helper. Volumes are
 * clamped and stored natively before they are sent, so reading them back needs no call into Java.
 */
#include "JavaAudioBackend.h"

#include <algorithm>
#include <cstdarg>

#include "JniBridge.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace rp::jni {
namespace {

// FindClass expects slashes between the package parts, not dots.
constexpr const char* kAudioClass = "com/quorix/ridgeplay/engine/Audio";

float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

std::unique_ptr<JavaAudioBackend> JavaAudioBackend::create(JNIEnv* env) {
  JavaVM* vm = nullptr;
  if (!env || env->GetJavaVM(&vm) != JNI_OK) return nullptr;
  jclass found = env->FindClass(kAudioClass);
  // A failed lookup leaves a Java exception pending, and few JNI calls are allowed in that state,
  // so it is cleared before going on.
  if (clearFailure(env, "FindClass") || !found) {
    log("main: audio: no class %s; the game plays silently", kAudioClass);
    return nullptr;
  }
  struct Lookup {
    jmethodID* id;
    const char* name;
    const char* signature;
  };
  Methods methods{};
  // Ties each id to its Java name and signature: "(Ljava/lang/String;Z)I" takes a String and a
  // boolean and returns an int. A signature changed here needs the matching change in the
  // arguments at the call, which the compiler cannot check.
  const Lookup lookups[] = {
      {&methods.playMusic, "playMusic", "(Ljava/lang/String;Z)V"},
      {&methods.stopMusic, "stopMusic", "()V"},
      {&methods.pauseMusic, "pauseMusic", "()V"},
      {&methods.resumeMusic, "resumeMusic", "()V"},
      {&methods.setMusicVolume, "setMusicVolume", "(F)V"},
      {&methods.preloadEffect, "preloadEffect", "(Ljava/lang/String;)V"},
      {&methods.playEffect, "playEffect", "(Ljava/lang/String;Z)I"},
      {&methods.stopEffect, "stopEffect", "(I)V"},
      {&methods.stopAllEffects, "stopAllEffects", "()V"},
      {&methods.setEffectsVolume, "setEffectsVolume", "(F)V"},
      {&methods.end, "end", "()V"},
  };
  for (const Lookup& lookup : lookups) {
    *lookup.id = env->GetStaticMethodID(found, lookup.name, lookup.signature);
    // clearFailure stands first so that it runs even though the id is null; otherwise the
    // exception would still be pending at the next JNI call.
    if (clearFailure(env, lookup.name) || !*lookup.id) {
      log("main: audio: %s has no static %s%s; the game plays silently", kAudioClass, lookup.name, lookup.signature);
      env->DeleteLocalRef(found);
      return nullptr;
    }
  }
  // FindClass gives a local reference, good only on this thread and until the native call returns.
  // The global one outlives both and keeps the class, and so the method ids, valid.
  auto audioClass = static_cast<jclass>(env->NewGlobalRef(found));
  env->DeleteLocalRef(found);
  if (!audioClass) return nullptr;
  // The constructor is private, so std::make_unique could not reach it. The object now owns the
  // global reference.
  return std::unique_ptr<JavaAudioBackend>(new JavaAudioBackend(vm, audioClass, methods));
}

JavaAudioBackend::JavaAudioBackend(JavaVM* vm, jclass audioClass, const Methods& methods)
    : vm_(vm), class_(audioClass), methods_(methods) {}

JavaAudioBackend::~JavaAudioBackend() {
  // At the process's end the JVM may be gone; the reference then goes with it.
  JNIEnv* env = nullptr;
  // Uses GetEnv directly rather than environment(), so destruction does not attach a thread to the
  // JVM.
  if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) env->DeleteGlobalRef(class_);
}

void JavaAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
  JNIEnv* env = environment();
  if (!env) return;
  jstring path = pathOf(env, file);
  if (!path) return;
  env->CallStaticVoidMethod(class_, methods_.playMusic, path, static_cast<jboolean>(loop));
  clearFailure(env, "playMusic");
  // Local references are normally freed on return to Java. A thread attached from native code may
  // not return there, so without this they would pile up.
  env->DeleteLocalRef(path);
}

void JavaAudioBackend::stopBackgroundMusic() { callVoid("stopMusic", methods_.stopMusic); }

void JavaAudioBackend::pauseBackgroundMusic() { callVoid("pauseMusic", methods_.pauseMusic); }

void JavaAudioBackend::resumeBackgroundMusic() { callVoid("resumeMusic", methods_.resumeMusic); }

void JavaAudioBackend::setBackgroundMusicVolume(float volume) {
  // Stored before the call, so the getter reports the new value even when Java cannot be reached.
  // A request of 2.5 is kept as 1.0.
  musicVolume_ = clampVolume(volume);
  // A float passed through C varargs is promoted to double, and JNI reads an F argument from them
  // as one; the cast spells that out.
  callVoid("setMusicVolume", methods_.setMusicVolume, static_cast<jdouble>(musicVolume_));
}

void JavaAudioBackend::preloadEffect(const std::string& file) {
  JNIEnv* env = environment();
  if (!env) return;
  jstring path = pathOf(env, file);
  if (!path) return;
  env->CallStaticVoidMethod(class_, methods_.preloadEffect, path);
  clearFailure(env, "preloadEffect");
  env->DeleteLocalRef(path);
}

unsigned JavaAudioBackend::playEffect(const std::string& file, bool loop) {
  JNIEnv* env = environment();
  if (!env) return 0;
  jstring path = pathOf(env, file);
  if (!path) return 0;
  const jint effectId = env->CallStaticIntMethod(class_, methods_.playEffect, path, static_cast<jboolean>(loop));
  const bool failed = clearFailure(env, "playEffect");
  env->DeleteLocalRef(path);
  // After an exception the returned int means nothing, so 0 is given instead, as when there is no
  // environment or no path.
  return failed ? 0 : static_cast<unsigned>(effectId);
}

void JavaAudioBackend::stopEffect(unsigned effectId) {
  callVoid("stopEffect", methods_.stopEffect, static_cast<jint>(effectId));
}

void JavaAudioBackend::stopAllEffects() { callVoid("stopAllEffects", methods_.stopAllEffects); }

void JavaAudioBackend::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  callVoid("setEffectsVolume", methods_.setEffectsVolume, static_cast<jdouble>(effectsVolume_));
}

void JavaAudioBackend::end() { callVoid("end", methods_.end); }

// Attaches the thread only when the JVM reports it detached; later calls on it then succeed at
// GetEnv. As a daemon, the thread does not hold up the JVM's shutdown.
JNIEnv* JavaAudioBackend::environment() const {
  JNIEnv* env = nullptr;
  const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  if (state == JNI_OK) return env;
  if (state == JNI_EDETACHED && vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
    return env;
  }
  return nullptr;
}

// The variadic arguments go to JNI unchecked, so their types and order must match the signature
// the method was looked up with.
void JavaAudioBackend::callVoid(const char* name, jmethodID method, ...) {
  JNIEnv* env = environment();
  if (!env) return;
  va_list arguments;
  va_start(arguments, method);
  env->CallStaticVoidMethodV(class_, method, arguments);
  va_end(arguments);
  clearFailure(env, name);
}

// On success the caller owns the local reference and deletes it. On null the pending exception has
// already been cleared, so the caller can simply return.
jstring JavaAudioBackend::pathOf(JNIEnv* env, const std::string& file) {
  jstring path = newJavaString(env, FileUtils::shared().fullPathForFilename(file));
  if (!path) clearFailure(env, "NewString");
  return path;
}

bool JavaAudioBackend::clearFailure(JNIEnv* env, const char* name) {
  if (!env->ExceptionCheck()) return false;
  // Must come before ExceptionClear, since it prints the exception that is pending.
  env->ExceptionDescribe();
  env->ExceptionClear();
  log("main: audio: %s failed in Java; the game goes on without it", name);
  return true;
}

}  // namespace rp::jni
