/*
 * Parses the stored text afresh on each conversion and gives a default, not an error, when it
 * cannot be read.
 */
#include "engine/base/String.h"

#include <climits>
#include <cstdlib>
#include <strings.h>

namespace rp {

String* String::create(std::string text) { return autoreleased(new String(std::move(text))); }

int String::intValue() const {
  // Read as a long and then cut to the int range: where long has 64 bits, 3000000000 gives
  // INT_MAX.
  long value = std::strtol(text_.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double String::doubleValue() const { return std::strtod(text_.c_str(), nullptr); }

bool String::boolValue() const {
  std::size_t begin = text_.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return false;
  std::size_t end = text_.find_last_not_of(" \t\r\n");
  std::string word = text_.substr(begin, end - begin + 1);
  for (const char* no : {"0", "false", "no", "off"}) {
    if (strcasecmp(word.c_str(), no) == 0) return false;
  }
  char* stop = nullptr;
  double number = std::strtod(word.c_str(), &stop);
  // Only a word that is a number to its end is judged by value: "0.0" is false, but "0.0px" stops
  // at the p and is true.
  if (stop != word.c_str() && *stop == '\0') return number != 0.0;
  return true;
}

}  // namespace rp
