#pragma once

#include <string>
#include <string_view>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"

namespace rp {

// Reader of XML property lists (as Apple's tools and Python's plistlib write them) into the value
// tree. Every scalar becomes a String: integers and reals keep their text, <true/> and <false/>
// become "true" and "false", dates keep their text, data keeps its base64 text without blanks.
//
// The input is UTF-8. The root value normally sits inside <plist>; a bare root value is read too,
// for hand-written files. A key that appears twice in a dictionary keeps its first place
// and takes the last value. Integers are decimal; reals are anything C reads as a number (including
// "inf" and "nan"); dates have the ISO 8601 shape "2026-01-02T03:04:05Z" (trailing parts may be
// left out); data must be well-formed, padded base64. Anything else, and any element a plist does
// not define, is a failure rather than a silently odd value.
//
// The trees returned hold their own references and put nothing in the autorelease pool.
class Plist {
 public:
  // Containers nested deeper than this are refused: the value tree is released recursively, so an
  // unbounded depth would let a hostile file exhaust the stack.
  static constexpr int kMaxNesting = 512;

  // The root object, or null on any failure. On failure `error` (when given) receives one line
  // "<sourceName>:<line>: <what went wrong>" naming the line where reading stopped.
  static RefPtr<Ref> parse(std::string_view data, const std::string& sourceName, std::string* error = nullptr);
  // Reads a file; failures are logged in one line and give null.
  static RefPtr<Ref> readFile(const std::string& fullPath);
  // Reads a file; on failure `error` receives the line readFile would log, and nothing is logged.
  static RefPtr<Ref> readFile(const std::string& fullPath, std::string* error);
  // The file's root when it is a dictionary, else null (logged as above).
  static RefPtr<Dictionary> dictionaryFromFile(const std::string& fullPath);
};

}  // namespace rp
