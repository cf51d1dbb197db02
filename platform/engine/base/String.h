#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace rp {

// A text value of the value tree. Plists and maps deliver numbers and booleans as text too, so the
// conversions live here.
class String final : public Ref {
 public:
  static String* create(std::string text);
  explicit String(std::string text) : text_(std::move(text)) {}

  const std::string& getText() const { return text_; }
  const char* getCString() const { return text_.c_str(); }
  std::size_t length() const { return text_.size(); }

  // Leading digits after optional blanks and sign, as C's atoi reads them: "2.7" gives 2, "x" 0.
  // Values beyond the int range saturate.
  int intValue() const;
  // C's strtod on the text in the "C" locale; 0 when no number starts the text.
  double doubleValue() const;
  float floatValue() const { return static_cast<float>(doubleValue()); }
  // False for "", "0", "false", "no" and "off" (any case, surrounding blanks ignored) and for any
  // text that is wholly a number equal to zero ("0.0"); true for everything else.
  bool boolValue() const;

  bool operator==(const String& other) const { return text_ == other.text_; }

 private:
  std::string text_;
};

}  // namespace rp
