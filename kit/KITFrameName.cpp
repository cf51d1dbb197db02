/*
 * Builds a frame name in one pass over the format, from left to right. Literal characters are
 * copied; each conversion is read as flags, width and type, checked against the values still
 * unused, then replaced by its padded value. The first part that does not fit ends the pass
 * without a name.
 */
#include "kit/KITFrameName.h"

#include <cctype>
#include <utility>

namespace {

struct Conversion {
  bool leftAlign = false;
  bool zeroPad = false;
  int width = 0;
};

// printf's padding: '-' pads on the right and wins over '0', which pads numbers after their sign.
std::string padded(std::string text, const Conversion& conversion, bool numeric) {
  // The width is a minimum, so 1234 under "%03d" stays whole. Returning here also keeps the
  // unsigned subtraction below from wrapping.
  if (static_cast<int>(text.size()) >= conversion.width) return text;
  const std::size_t fill = static_cast<std::size_t>(conversion.width) - text.size();
  if (conversion.leftAlign) return text + std::string(fill, ' ');
  // The zeros go in behind a minus sign: -5 at width 4 becomes "-005".
  if (conversion.zeroPad && numeric) return text.insert(text.front() == '-' ? 1 : 0, fill, '0');
  return std::string(fill, ' ') + text;
}

}  // namespace

std::optional<std::string> KITFormatFrameName(const std::string& format, const char* direction, int index,
                                              std::string* problem) {
  auto fail = [problem](std::string why) -> std::optional<std::string> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  // Which values are left for the conversions: the direction first, when there is one.
  bool directionLeft = direction != nullptr;
  bool numberLeft = true;
  std::string name;
  for (std::size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') {
      name += format[at];
      continue;
    }
    const std::size_t start = at++;
    if (at < format.size() && format[at] == '%') {
      name += '%';
      continue;
    }
    Conversion conversion;
    for (; at < format.size() && (format[at] == '-' || format[at] == '0'); ++at) {
      (format[at] == '-' ? conversion.leftAlign : conversion.zeroPad) = true;
    }
    // The flag loop has consumed leading zeros, so a width starts at 1 to 9: "%-04d" gives both
    // flags and width 4.
    for (; at < format.size() && std::isdigit(static_cast<unsigned char>(format[at])); ++at) {
      conversion.width = conversion.width * 10 + (format[at] - '0');
      // Tested after each digit, so the width never exceeds 649 (64 * 10 + 9) and a long run of
      // digits cannot overflow the int.
      if (conversion.width > kKITFrameNameMaxWidth) {
        return fail("a field width over " + std::to_string(kKITFrameNameMaxWidth) + " in '" +
                    format.substr(start, at - start + 1) + "'");
      }
    }
    if (at == format.size()) return fail("the conversion '" + format.substr(start) + "' is cut off at the end");
    const std::string conversionText = format.substr(start, at - start + 1);
    const char type = format[at];
    if (type != 'd' && type != 'i' && type != 's') {
      return fail("'" + conversionText + "' is not a frame-name conversion (only %d, %i, %s and %%)");
    }
    const bool text = type == 's';
    // Tested before the kinds, so the last conversion of "%s%d%d" is reported as having no value
    // left.
    if (!directionLeft && !numberLeft) return fail("'" + conversionText + "' has no value left to convert");
    if (text && !directionLeft) return fail("'" + conversionText + "' where the frame number is expected");
    if (!text && directionLeft) return fail("'" + conversionText + "' where the direction is expected");
    if (text && conversion.zeroPad) return fail("the flag '0' on the string conversion '" + conversionText + "'");
    if (text) {
      directionLeft = false;
      name += padded(direction, conversion, false);
    } else {
      numberLeft = false;
      name += padded(std::to_string(index), conversion, true);
    }
  }
  return name;
}
