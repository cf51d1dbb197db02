#pragma once

#include <optional>
#include <string>

// Frame names of profile sprites and animations are made from a format in the profile file, filled
// the way printf fills it with (direction, frame number), or with the frame number alone. The format
// is content, so it never reaches printf: this reads exactly the conversions frame names use.
//
//   %d %i  the frame number, with the flags '0' and '-' and a width: "%03d", "%-4i"
//   %s     the direction's text, with the flag '-' and a width
//   %%     a '%'
//
// The values are taken in order: with a direction, its text and then the frame number; without,
// the frame number. As with printf, trailing values may go unused, so a format without conversions
// names the same frame each time.
//
// Gives the frame name, or nothing when the format asks for anything else: another conversion, a
// length modifier or precision, a width over kKITFrameNameMaxWidth, more conversions than values,
// or a conversion of the wrong kind for its value. Then `problem` (when given) says which, quoting
// the offending part.
constexpr int kKITFrameNameMaxWidth = 64;
std::optional<std::string> KITFormatFrameName(const std::string& format, const char* direction, int index,
                                              std::string* problem = nullptr);
