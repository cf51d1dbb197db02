#pragma once

#include <string>
#include <string_view>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"

namespace rp {

// Reader of XML property lists (as Apple's tools and Python's plistlib write them) into the value
// tree. Every scalar becomes a String: integers and reals keep their text, <true/> and <false/>
// become "true" and "false", dates keep their text, data keeps its base64 text without blanks.
class Plist {
 public:
  // The root object, or null on any failure. On failure `error` (when given) receives one line
  // naming `sourceName` and the line where reading stopped.
  static RefPtr<Ref> parse(std::string_view data, const std::string& sourceName, std::string* error = nullptr);
  // Reads a file; failures are logged in one line and give null.
  static RefPtr<Ref> readFile(const std::string& fullPath);
  // The file's root when it is a dictionary, else null (logged as above).
  static RefPtr<Dictionary> dictionaryFromFile(const std::string& fullPath);
};

}  // namespace rp
