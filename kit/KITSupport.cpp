/*
 * Formats text, reads loosely typed content values and does small string, geometry and touch
 * chores for the rest of the program. The formatting functions all end in the va_list overload,
 * which fills the per-thread buffer. The value readers check an object's dynamic type and fall
 * back to a neutral result, while contentAssert logs and throws; the frame lookup uses it when an
 * animation has no frame list.
 */
#include "kit/KITSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationFrame.h"

namespace {

// One buffer per thread: the host's menu thread may format while the renderer thread runs the game,
// and each caller still sees the documented "overwritten by the next call" behaviour.
constexpr std::size_t kFormatBufferSize = 1024;
constexpr std::size_t kFormatLimit = kFormatBufferSize - 1;
thread_local char sFormatBuffer[kFormatBufferSize];

}  // namespace

const char* stringWithFormat(const char* format, va_list args) {
  // A null format or an encoding error leaves an empty string, so the caller does not get text
  // from an earlier call.
  if (!format || std::vsnprintf(sFormatBuffer, kFormatLimit, format, args) < 0) sFormatBuffer[0] = '\0';
  return sFormatBuffer;
}

const char* stringWithFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = stringWithFormat(format, args);
  va_end(args);
  return text;
}

void initStringWithFormat(std::string* out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = stringWithFormat(format, args);
  va_end(args);
  // The copy frees the caller from the shared buffer, which the next format call overwrites.
  if (out) *out = text;
}

float intValue(rp::Ref* object) {
  const rp::String* text = rp::as<rp::String>(object);
  return text ? static_cast<float>(text->intValue()) : 0.0f;
}

float floatValue(rp::Ref* object) {
  const rp::String* text = rp::as<rp::String>(object);
  return text ? text->floatValue() : 0.0f;
}

std::string stringValue(rp::Ref* object) {
  const rp::String* text = rp::as<rp::String>(object);
  return text ? text->getText() : std::string();
}

rp::Ref* randomObject(rp::Ref* object) {
  if (const rp::Array* array = rp::as<rp::Array>(object)) return array->randomObject();
  if (const rp::Dictionary* dictionary = rp::as<rp::Dictionary>(object)) {
    // Guards the modulo below, since a remainder by a zero count is undefined.
    if (dictionary->empty()) return nullptr;
    std::size_t pick = static_cast<std::size_t>(lrand48()) % dictionary->count();
    return dictionary->entries()[pick].second.get();
  }
  return nullptr;
}

void split(const std::string& text, char delimiter, std::vector<std::string>& out) {
  std::istringstream stream(text);
  std::string piece;
  while (std::getline(stream, piece, delimiter)) out.push_back(piece);
}

bool KITCircleIntersectsRect(rp::Point centre, float radius, rp::Rect rect) {
  // min/max rather than std::clamp: a rectangle of negative size must not be undefined behaviour.
  float closestX = std::max(rect.getMinX(), std::min(centre.x, rect.getMaxX()));
  float closestY = std::max(rect.getMinY(), std::min(centre.y, rect.getMaxY()));
  float dx = centre.x - closestX;
  float dy = centre.y - closestY;
  // Squared lengths avoid a root: centre (5, 0) and a box from (0, 0) to (4, 4) give 1, so radius
  // 2 overlaps and radius 1 does not.
  return dx * dx + dy * dy < radius * radius;
}

std::string KITFilenameFromPath(std::string path) {
  // The directory goes first, so a dot in it is not taken for an extension: "a.b/name" gives
  // "name".
  if (std::size_t slash = path.rfind('/'); slash != std::string::npos) path.erase(0, slash + 1);
  if (std::size_t dot = path.rfind('.'); dot != std::string::npos) path.erase(dot);
  return path;
}

rp::Point locationInGLFromTouch(const rp::Touch* touch) {
  if (!touch) return rp::Point();
  return rp::Director::shared()->convertToGL(touch->getLocationInView());
}

rp::SpriteFrame* spriteFrameFromAnimation(rp::Animation* animation, int index) {
  if (!animation) return nullptr;
  const rp::Array* frames = animation->getFrames();
  contentAssert(frames != nullptr, "The animation has no valid frames");
  // Must precede the cast, which would turn -1 into a huge index.
  if (index < 0) return nullptr;
  const auto* frame = rp::as<rp::AnimationFrame>(frames->objectAtIndex(static_cast<std::size_t>(index)));
  return frame ? frame->getSpriteFrame() : nullptr;
}

void contentAssert(bool condition, const std::string& message) {
  if (condition) return;
  // The message goes through %s so that percent signs in it are printed, not interpreted.
  rp::log("*** Assertion failure: %s", message.c_str());
  throw KITContentError(message);
}
