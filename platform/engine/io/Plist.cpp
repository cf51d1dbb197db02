/*
 * Turns property list XML into a tree of Dictionary, Array and String objects. File bytes go to
 * parse, which refuses input pugixml would misread, has pugixml build a document and hands that to
 * a recursive walk. In the walk readValue picks a reader by element name, and the container
 * readers call it again for their children. Any rule broken in the walk throws a ReadFailure with
 * a byte offset, which parse catches and turns into a line number and a null result. No state is
 * kept between calls.
 */
#include "engine/io/Plist.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <strings.h>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/Value.h"

namespace rp {
namespace {

// Whitespace text between elements is kept so that a <string> holding only blanks keeps them; the
// readers skip it where it does not matter. The declaration is kept to check the encoding it names.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;
constexpr std::string_view kXmlSpace = " \t\r\n";
constexpr std::size_t kQuotedTextLimit = 40;

// Thrown inside the reader and turned into the one-line message at its edge.
struct ReadFailure {
  // Byte position in the source text, as pugixml gives it. It may be negative when the position is
  // unknown, so lineAt clamps it.
  std::ptrdiff_t offset;
  std::string what;
};

bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Content text shown in a message, kept short and on one line; a cut never splits a UTF-8 character.
std::string quoted(std::string_view text) {
  std::size_t shownLength = text.size();
  // The limit counts bytes. If a three-byte character fills bytes 39 to 41, text[40] is a
  // continuation byte, so the cut moves back to 39 and drops the whole character.
  if (shownLength > kQuotedTextLimit) {
    shownLength = kQuotedTextLimit;
    while (shownLength > 0 && isUtf8Continuation(text[shownLength])) --shownLength;
  }
  std::string shown = "\"";
  // Control characters become '?' so that a line break in the content cannot split the message.
  // Without the cast, bytes of UTF-8 characters would be negative where char is signed and be
  // replaced too.
  for (char c : text.substr(0, shownLength)) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  if (shownLength < text.size()) shown += "...";
  return shown + "\"";
}

// The result is a view into the caller's text and must not outlive it. Blank text gives an empty
// view.
std::string_view trimmed(std::string_view text) {
  std::size_t begin = text.find_first_not_of(kXmlSpace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kXmlSpace) - begin + 1);
}

bool isBlank(std::string_view text) { return text.find_first_not_of(kXmlSpace) == std::string_view::npos; }

bool isDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isDecimalInteger(std::string_view text) {
  // At most one sign is dropped, and isDigits refuses what is left if it is empty, so "-" and
  // "+-5" both fail.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return isDigits(text);
}

// from_chars reads numbers the way strtod does in the "C" locale, except that it takes no '+'.
// Apple writes infinities as "+infinity", so one leading '+' is allowed here.
bool isNumber(std::string_view text) {
  // A sign after the '+' keeps the '+' in place, so "+-1" is refused instead of being read as
  // "-1".
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double value = 0;
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "1.5x" fails. A value too large for a double, such as
  // "1e999", passes because only its text is kept.
  return end == text.data() + text.size() && (status == std::errc() || status == std::errc::result_out_of_range);
}

// YYYY[-MM[-DD[THH[:MM[:SS]]]]]Z, the form both writers use, with the shortenings plistlib accepts.
bool isDate(std::string_view text) {
  if (text.size() < 5 || text.back() != 'Z' || !isDigits(text.substr(0, 4))) return false;
  text.remove_prefix(4);
  text.remove_suffix(1);
  // Each round takes a separator and two digits. "2026-01Z" is down to "-01" here; the first round
  // consumes it and the second finds nothing left and accepts. Only the shape is checked, not the
  // range of a month or an hour.
  for (char separator : std::string_view("--T::")) {
    if (text.empty()) return true;
    if (text.size() < 3 || text.front() != separator || !isDigits(text.substr(1, 2))) return false;
    text.remove_prefix(3);
  }
  // Text left after the seconds, such as a fraction, makes the date invalid.
  return text.empty();
}

bool isBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isBase64(std::string_view text) {
  std::size_t padding = text.find('=');
  std::string_view body = text.substr(0, padding);
  if (!std::all_of(body.begin(), body.end(), isBase64Character)) return false;
  if (padding != std::string_view::npos) {
    std::string_view tail = text.substr(padding);
    if (tail.size() > 2 || tail.find_first_not_of('=') != std::string_view::npos) return false;
  }
  // Padding counts towards the length: "QQ==" passes with four characters, "QQ=" fails with three.
  // Empty text passes, so an empty <data> gives an empty String.
  return text.size() % 4 == 0;
}

bool hasName(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

bool isText(const pugi::xml_node& node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Ends the walk from any depth; parse is where the exception is caught.
[[noreturn]] void fail(const pugi::xml_node& node, std::string what) { throw ReadFailure{node.offset_debug(), std::move(what)}; }

std::string tag(const pugi::xml_node& node) { return std::string("<") + node.name() + ">"; }

// The element's text, from as many text and CDATA pieces as the file split it into.
std::string textOf(const pugi::xml_node& element) {
  std::string text;
  // Comments are not kept by the parse options, so "a<!-- x -->b" arrives as two text pieces and
  // is joined to "ab".
  for (pugi::xml_node child : element.children()) {
    if (!isText(child)) fail(child, tag(element) + " may hold only text, not " + tag(child));
    text += child.value();
  }
  return text;
}

// The element children of a container; text between them must be blank.
std::vector<pugi::xml_node> elementsOf(const pugi::xml_node& container) {
  std::vector<pugi::xml_node> elements;
  for (pugi::xml_node child : container.children()) {
    if (child.type() == pugi::node_element) {
      elements.push_back(child);
    } else if (isText(child) && !isBlank(child.value())) {
      fail(child, "text " + quoted(trimmed(child.value())) + " outside a value in " + tag(container));
    }
  }
  return elements;
}

// Declared early because the container readers and readValue call each other.
RefPtr<Ref> readValue(const pugi::xml_node& element, int depth);

RefPtr<Ref> readDictionary(const pugi::xml_node& element, int depth) {
  auto dictionary = makeRef<Dictionary>();
  std::vector<pugi::xml_node> elements = elementsOf(element);
  // Keys and values must alternate, so each step takes a pair: the key at i and its value at i +
  // 1.
  for (std::size_t i = 0; i < elements.size(); i += 2) {
    const pugi::xml_node& key = elements[i];
    if (!hasName(key, "key")) fail(key, tag(key) + " without a <key> in <dict>");
    std::string name = textOf(key);
    // Checked before elements[i + 1] is read as a value. A key followed directly by another key is
    // blamed on the first one, which is the one lacking a value.
    if (i + 1 == elements.size() || hasName(elements[i + 1], "key")) {
      fail(key, "<key> " + quoted(name) + " has no value");
    }
    // The RefPtr from readValue is gone after this statement, so the value lives on through the
    // dictionary's own reference.
    dictionary->setObject(readValue(elements[i + 1], depth + 1).get(), name);
  }
  return dictionary;
}

RefPtr<Ref> readArray(const pugi::xml_node& element, int depth) {
  auto array = makeRef<Array>();
  for (const pugi::xml_node& child : elementsOf(element)) array->addObject(readValue(child, depth + 1).get());
  return array;
}

RefPtr<Ref> readScalar(const pugi::xml_node& element) {
  std::string text = textOf(element);
  // Returned before any trimming, since blanks are part of a string's value.
  if (hasName(element, "string")) return makeRef<String>(std::move(text));
  if (hasName(element, "true") || hasName(element, "false")) {
    if (!isBlank(text)) fail(element, tag(element) + " must be empty");
    // The element's name is itself the value, "true" or "false".
    return makeRef<String>(element.name());
  }
  std::string_view value = trimmed(text);
  if (hasName(element, "integer")) {
    if (!isDecimalInteger(value)) fail(element, "<integer> " + quoted(value) + " is not a decimal integer");
  } else if (hasName(element, "real")) {
    if (!isNumber(value)) fail(element, "<real> " + quoted(value) + " is not a number");
  } else if (hasName(element, "date")) {
    if (!isDate(value)) fail(element, "<date> " + quoted(value) + " is not a date like 2026-01-02T03:04:05Z");
  } else if (hasName(element, "data")) {
    // Blanks are removed throughout, not just at the ends, because base64 is usually wrapped over
    // several lines. The length check in isBase64 needs them gone.
    std::string base64;
    std::copy_if(text.begin(), text.end(), std::back_inserter(base64),
                 [](char c) { return kXmlSpace.find(c) == std::string_view::npos; });
    if (!isBase64(base64)) fail(element, "<data> is not base64");
    return makeRef<String>(std::move(base64));
  } else {
    fail(element, "unknown element " + tag(element));
  }
  // Copies the characters, since value only views the local text.
  return makeRef<String>(std::string(value));
}

RefPtr<Ref> readValue(const pugi::xml_node& element, int depth) {
  bool isDictionary = hasName(element, "dict");
  if (!isDictionary && !hasName(element, "array")) return readScalar(element);
  // The outermost container has depth 1, so 512 nested containers are read and the 513th is
  // refused before it is entered. Scalars return above and do not count as a level.
  if (depth > Plist::kMaxNesting) {
    fail(element, "values nested deeper than " + std::to_string(Plist::kMaxNesting) + " levels");
  }
  return isDictionary ? readDictionary(element, depth) : readArray(element, depth);
}

void checkEncoding(const pugi::xml_node& declaration) {
  std::string encoding = declaration.attribute("encoding").value();
  // A missing encoding attribute reads as empty and is accepted. US-ASCII needs no conversion
  // because every ASCII text is also valid UTF-8.
  if (!encoding.empty() && strcasecmp(encoding.c_str(), "UTF-8") != 0 && strcasecmp(encoding.c_str(), "US-ASCII") != 0) {
    fail(declaration, "encoding " + quoted(encoding) + " is not read; plists are UTF-8");
  }
}

RefPtr<Ref> readDocument(const pugi::xml_document& document) {
  pugi::xml_node root;
  for (pugi::xml_node child : document.children()) {
    if (child.type() == pugi::node_declaration) {
      checkEncoding(child);
    } else if (child.type() == pugi::node_element) {
      if (root) fail(child, "a second root element " + tag(child));
      root = child;
    }
  }
  // pugixml reports a document without any element as an error, so root is set here. Both paths
  // start at depth 1, so the <plist> wrapper does not use up a nesting level.
  if (!hasName(root, "plist")) return readValue(root, 1);
  std::vector<pugi::xml_node> values = elementsOf(root);
  if (values.empty()) fail(root, "<plist> holds no value");
  if (values.size() > 1) fail(values[1], "<plist> holds more than one value");
  return readValue(values.front(), 1);
}

// Lines as an editor counts them: "\n", "\r\n" and a lone "\r" each end one.
int lineAt(std::string_view data, std::ptrdiff_t offset) {
  std::string_view before = data.substr(0, static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(offset, 0, data.size())));
  int line = 1;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // A "\r" before "\n" is not counted, so "\r\n" adds one line. The look ahead uses data rather
    // than before, so an offset falling between the two does not count the "\r" as a lone one.
    if (before[i] == '\n' || (before[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n'))) ++line;
  }
  return line;
}

std::string describe(const std::string& sourceName, std::string_view data, std::ptrdiff_t offset, const std::string& what) {
  return sourceName + ":" + std::to_string(lineAt(data, offset)) + ": " + what;
}

std::optional<std::string> readBytes(const std::string& fullPath, std::string& error) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    error = fullPath + ": cannot open";
    return std::nullopt;
  }
  std::string bytes;
  // The last, partly filled chunk makes read fail but leaves a count above zero, so it is still
  // appended; the next try gives zero and ends the loop. An empty file gives an empty string,
  // which parse then refuses.
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  // A directory opens like a file and fails on the first read.
  if (in.bad()) {
    error = fullPath + ": cannot read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

RefPtr<Ref> Plist::parse(std::string_view data, const std::string& sourceName, std::string* error) {
  auto report = [&](std::ptrdiff_t offset, const std::string& what) {
    if (error) *error = describe(sourceName, data, offset, what);
    return RefPtr<Ref>();
  };
  // Tested before the NUL search, because UTF-16 text is usually full of NUL bytes and would get a
  // less helpful message. The second mark also begins little-endian UTF-32; big-endian UTF-32
  // starts with NUL bytes and is stopped by that search.
  if (data.starts_with("\xFE\xFF") || data.starts_with("\xFF\xFE")) {
    return report(0, "UTF-16 or UTF-32 text; plists are read as UTF-8");
  }
  // pugixml ends its input at a NUL, which would silently drop the rest of the file.
  std::size_t nul = data.find('\0');
  if (nul != std::string_view::npos) return report(static_cast<std::ptrdiff_t>(nul), "a NUL byte, which XML does not allow");

  // Nodes are only handles into this document, so it has to outlive the whole walk. The finished
  // tree holds copies of the text and does not depend on it.
  pugi::xml_document document;
  pugi::xml_parse_result result = document.load_buffer(data.data(), data.size(), kParseOptions, pugi::encoding_utf8);
  if (!result) return report(result.offset, std::string("XML error: ") + result.description());
  try {
    return readDocument(document);
  } catch (const ReadFailure& failure) {
    return report(failure.offset, failure.what);
  }
}

RefPtr<Ref> Plist::readFile(const std::string& fullPath, std::string* error) {
  std::string failure;
  std::optional<std::string> bytes = readBytes(fullPath, failure);
  RefPtr<Ref> root = bytes ? parse(*bytes, fullPath, &failure) : nullptr;
  // The caller's string is written only on failure and keeps its old content on success.
  if (!root && error) *error = failure;
  return root;
}

RefPtr<Ref> Plist::readFile(const std::string& fullPath) {
  std::string error;
  RefPtr<Ref> root = readFile(fullPath, &error);
  if (!root) logMessage(error);
  return root;
}

RefPtr<Dictionary> Plist::dictionaryFromFile(const std::string& fullPath) {
  RefPtr<Ref> root = readFile(fullPath);
  // A null root has already been logged by readFile, so only a root of the wrong type is reported
  // here.
  if (root && !is<Dictionary>(root.get())) {
    logMessage(fullPath + ": the root is not a <dict>");
    return nullptr;
  }
  return RefPtr<Dictionary>(as<Dictionary>(root.get()));
}

}  // namespace rp
