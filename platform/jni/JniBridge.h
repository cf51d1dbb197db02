#pragma once

#include <jni.h>

#include <string>

// What every exported entry shares: the Java VM the library was loaded into, text conversion in
// both directions, and the rule that no C++ exception unwinds into the JVM.
namespace rp::jni {

// Set once by JNI_OnLoad, for entries that must reach Java from a thread of their own.
void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();

// The text of a Java string as standard UTF-8 (the JVM's own "modified" UTF-8 differs for NUL and
// for characters outside the Basic Multilingual Plane); "" for null.
std::string toUtf8(JNIEnv* env, jstring text);
// A new Java string from UTF-8 text; malformed bytes become U+FFFD rather than reaching the JVM,
// which may abort on them. Null, with a Java exception pending, when the JVM is out of memory.
jstring newJavaString(JNIEnv* env, const std::string& utf8);
// Turns the exception being handled into a pending Java RuntimeException with its message, logging
// it unless the content assertion already did. Call only from inside a catch block.
void reportCurrentException(JNIEnv* env) noexcept;

// Runs `body`; when it throws, the Java caller gets a RuntimeException and `neutral` is returned.
template <class Result, class Body>
Result guarded(JNIEnv* env, Result neutral, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    reportCurrentException(env);
    return neutral;
  }
}

template <class Body>
void guarded(JNIEnv* env, Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    reportCurrentException(env);
  }
}

}  // namespace rp::jni
