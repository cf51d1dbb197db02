#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "kit/KITContentError.h"

namespace rp {
class Animation;
class SpriteFrame;
class Touch;
}  // namespace rp

// Formats into a buffer shared by every call on the calling thread and returns it. The text is cut
// to 1022 characters (1023 bytes with the terminating NUL). The next call on the same thread
// overwrites it, so callers that keep the text copy it first.
const char* stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* stringWithFormat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// Formats as stringWithFormat does and assigns the text to `*out`; a null `out` is left alone.
void initStringWithFormat(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Value-tree coercions: a value that is not a String (or is null) reads as 0 or "".
// intValue gives the integer reading of the text as a float ("2.7" gives 2.0).
float intValue(rp::Ref* object);
float floatValue(rp::Ref* object);
std::string stringValue(rp::Ref* object);
// A random element of an Array or a random value of a Dictionary (lrand48); null for anything else
// and for empty containers.
rp::Ref* randomObject(rp::Ref* object);

// Appends the pieces of `text` between delimiters to `out`, which is not cleared first. Consecutive
// delimiters give empty pieces; a trailing delimiter gives no empty last piece.
void split(const std::string& text, char delimiter, std::vector<std::string>& out);

// True when the circle overlaps the rectangle; a circle that only touches it does not.
bool KITCircleIntersectsRect(rp::Point centre, float radius, rp::Rect rect);

// The last path component without its extension: "dir/name.tmx" gives "name", "dir/" gives "".
std::string KITFilenameFromPath(std::string path);

// Where `touch` is in design points (origin at the lower left): its location in view as the director
// converts it under the current design resolution. The origin for a null touch.
rp::Point locationInGLFromTouch(const rp::Touch* touch);

// The picture of frame `index` of `animation`; null for a null animation, an index past the end or
// an element that is no animation frame. An animation without a frame list stops with the content
// assertion.
rp::SpriteFrame* spriteFrameFromAnimation(rp::Animation* animation, int index);

// Stops on unusable content: when `condition` is false, logs "*** Assertion failure: " and the
// message, then throws KITContentError carrying the message.
void contentAssert(bool condition, const std::string& message);
