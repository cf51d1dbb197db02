/*
 * Converts text between UTF-8 and Java's UTF-16, and turns C++ exceptions into pending Java ones.
 * Both directions pass through UTF-16 units and put U+FFFD in place of what cannot be converted.
 * The guarded templates end in reportCurrentException, which rethrows to learn the type, logs
 * where needed and raises the Java exception; its message takes the same conversion, so malformed
 * bytes in it do no harm. The only shared state is the pointer to the Java VM.
 */
#include "JniBridge.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/base/Log.h"
#include "kit/KITContentError.h"

namespace rp::jni {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr const char* kRuntimeException = "java/lang/RuntimeException";
constexpr const char* kUnknownFailure = "native code failed with an unknown error";

// Atomic so that a thread other than the one that loaded the library can read it without a data
// race.
std::atomic<JavaVM*> sJavaVM{nullptr};

// The defaults are the general range of a continuation byte; callers narrow it for the second byte
// after certain leads.
bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

void appendCodePoint(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
  } else {
    // Splits the 20 bits left after the subtraction into a surrogate pair: U+1F600 leaves 0xF600,
    // which gives 0xD83D and 0xDE00.
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
  }
}

// Well-formed UTF-8 as the Unicode standard defines it (no overlong forms, no surrogates, nothing
// above U+10FFFF); each maximal ill-formed part becomes one U+FFFD.
std::u16string utf16FromUtf8(const std::string& utf8) {
  std::u16string out;
  // One reservation is enough: no sequence yields more units than it has bytes, and four bytes
  // give at most two.
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t codePoint = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0F;
      // E0 followed by less than A0 would be overlong, and ED followed by more than 9F would
      // encode a surrogate, as ED A0 80 would give U+D800.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07;
      // F0 followed by less than 90 would be overlong; F4 followed by more than 8F would pass
      // U+10FFFF.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // Stray continuation bytes, C0, C1 and F5 upwards cannot start a character; each is replaced
      // on its own.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t next = i + 1;
    bool complete = true;
    for (int k = 1; k < length; ++k, ++next) {
      // The size check comes first, so text cut off inside a character ends as incomplete instead
      // of being read past its end.
      const bool fits = next < size && (k == 1 ? isContinuation(bytes[next], low, high) : isContinuation(bytes[next]));
      if (!fits) {
        complete = false;
        break;
      }
      // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      codePoint = (codePoint << 6) | (bytes[next] & 0x3F);
    }
    if (complete) {
      appendCodePoint(out, codePoint);
    } else {
      out.push_back(kReplacement);
    }
    // After a failure, next is at the byte that did not fit, which is then read as a new lead: E2
    // 82 41 becomes U+FFFD and "A".
    i = next;
  }
  return out;
}

// Callers pass no surrogates, so none are checked for here. U+00E9 gives C3 A9.
void appendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

// Java strings may hold unpaired surrogates; they become U+FFFD.
std::string utf8FromUtf16(const std::u16string& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // Reverses the surrogate split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
      // extra step of i then skips the low half.
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (high || low) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

// When a JNI step fails, it leaves its own Java exception pending, so the early ways out still
// report a failure. Building the message can throw std::bad_alloc, which the caller catches.
void throwWithMessage(JNIEnv* env, const char* message) {
  jclass type = env->FindClass(kRuntimeException);
  if (!type) return;
  jmethodID constructor = env->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
  jstring text = constructor ? newJavaString(env, message) : nullptr;
  if (text) {
    if (auto exception = static_cast<jthrowable>(env->NewObject(type, constructor, text))) {
      env->Throw(exception);
      env->DeleteLocalRef(exception);
    }
    env->DeleteLocalRef(text);
  }
  env->DeleteLocalRef(type);
}

// Leaves a java.lang.RuntimeException carrying `message` pending, unless an exception already is.
void throwRuntimeException(JNIEnv* env, const char* message) noexcept {
  // The first exception wins; looking up a class with one pending is not allowed.
  if (!env || env->ExceptionCheck()) return;
  try {
    throwWithMessage(env, message);
  } catch (...) {
    // Building the message ran out of memory; a fixed ASCII message needs no allocation of ours.
    if (env->ExceptionCheck()) return;
    if (jclass type = env->FindClass(kRuntimeException)) env->ThrowNew(type, kUnknownFailure);
  }
}

void logFailure(const char* what) noexcept {
  try {
    rp::log("main: native call failed: %s", what);
  } catch (...) {
    // Nowhere is left to report a failure of the log itself; the Java exception still carries it.
  }
}

}  // namespace

void setJavaVM(JavaVM* vm) { sJavaVM.store(vm); }

JavaVM* getJavaVM() { return sJavaVM.load(); }

// The length counts UTF-16 units, not characters. GetStringRegion copies them, so nothing has to
// be released.
std::string toUtf8(JNIEnv* env, jstring text) {
  if (!text) return "";
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  static_assert(sizeof(jchar) == sizeof(char16_t));
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return utf8FromUtf16(units);
}

// The length is passed explicitly, so a NUL inside the text survives.
jstring newJavaString(JNIEnv* env, const std::string& utf8) {
  const std::u16string units = utf16FromUtf8(utf8);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

void reportCurrentException(JNIEnv* env) noexcept {
  try {
    // Rethrows the exception being handled so that the clauses below can sort it by type; with
    // none in flight this would end in std::terminate. The KITContentError clause must stay first,
    // or a more general one could take the error and log it again.
    throw;
  } catch (const KITContentError& error) {
    // The content assertion logged the message when it raised the error.
    throwRuntimeException(env, error.what());
  } catch (const std::exception& error) {
    logFailure(error.what());
    throwRuntimeException(env, error.what());
  } catch (...) {
    logFailure(kUnknownFailure);
    throwRuntimeException(env, kUnknownFailure);
  }
}

}  // namespace rp::jni
