/*
 * Reads a map's XML file whole, parses it with pugixml and hands out attributes and properties as
 * checked values. load() chains readFile() and the constructor, which turn an unreadable file or
 * malformed XML into a TMXError; the readers then work on nodes of the parsed tree. Overloads
 * taking a name look the attribute up and pass it to the overload taking the attribute, where
 * absence and syntax are dealt with. A fault in a node goes through fail(), which finds the line
 * by counting newlines in text_ up to the node's offset, so text_ must stay the text that was
 * parsed.
 */
#include "engine/tilemap/TMXDocument.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/tilemap/TMXError.h"

namespace rp {
namespace {

std::string quoted(const char* text) { return std::string("'") + text + "'"; }

bool isNamed(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

// Starts the attribute messages: with an element "layer" and an attribute "width" they read
// "<layer> width 'x' is not an integer".
std::string describe(const pugi::xml_node& node, const char* attribute) {
  return std::string("<") + node.name() + "> " + attribute;
}

// Digits alone, with a sign or none, as most coordinates are: up to 15 of them are exactly a double,
// read without the general parser. False for anything else, which that parser then reads.
bool parseDigits(const char* text, double& value) {
  const bool negative = *text == '-';
  if (negative || *text == '+') ++text;
  std::int64_t whole = 0;
  int count = 0;
  // The unsigned cast makes characters below '0' wrap to large values, so one comparison tests
  // both ends and the terminating zero also stops the loop.
  for (; static_cast<unsigned>(*text - '0') < 10; ++text, ++count) {
    // Leading zeros count towards the 15 too. The largest value let through, 999999999999999, is
    // below 2^53, so the conversion to double loses nothing.
    if (count == 15) return false;
    whole = whole * 10 + (*text - '0');
  }
  // Turns away "", a lone sign and "12.5"; `value` is still untouched then.
  if (count == 0 || *text != '\0') return false;
  // Negating after the conversion keeps the sign of zero: "-0" gives -0.0, which an integer could
  // not hold.
  value = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
  return true;
}

// from_chars reads no leading '+', so it is stepped over here. It also stops quietly at the first
// character it cannot use, so `stop == end` is what refuses "12px" instead of returning 12. A
// number outside the range of Number comes back as an error.
template <class Number>
bool parseWhole(const char* text, Number& value) {
  const char* end = text + std::char_traits<char>::length(text);
  if (text != end && *text == '+') ++text;
  auto [stop, error] = std::from_chars(text, end, value);
  return error == std::errc() && stop == end && text != end;
}

}  // namespace

// `reason` must not be null: every failure writes it, and success leaves it alone.
std::optional<std::string> TMXDocument::readFile(const std::string& path, std::string* reason) {
  // One stat says what the file is and how large before it is opened: opening a FIFO could block,
  // and reading a device need never end.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    // Saved at once, because building the message could overwrite errno.
    const int error = errno;
    *reason = error == ENOENT || error == ENOTDIR ? "no such file" : std::generic_category().message(error);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    *reason = "not a regular file";
    return std::nullopt;
  }
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  // A file of exactly kMaxFileSize bytes still passes. The shift by 20 turns bytes into MiB for
  // the message.
  if (size > kMaxFileSize) {
    *reason = "larger than " + std::to_string(kMaxFileSize >> 20) + " MiB";
    return std::nullopt;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  std::string contents(static_cast<std::size_t>(size), '\0');
  // A file that shrank after the stat gives a short read and fails here; an empty one passes, with
  // 0 bytes asked for and read.
  if (!file || std::fread(contents.data(), 1, contents.size(), file.get()) != contents.size()) {
    *reason = "cannot be read";
    return std::nullopt;
  }
  return contents;
}

std::unique_ptr<TMXDocument> TMXDocument::load(const std::string& path) {
  std::string reason;
  auto text = readFile(path, &reason);
  if (!text) throw TMXError(path + ": " + reason);
  return std::make_unique<TMXDocument>(std::move(*text), path);
}

void TMXDocument::report(const std::string& message, std::string* error) {
  if (error) {
    *error = message;
  } else {
    logMessage(message);
  }
}

TMXDocument::TMXDocument(std::string text, std::string path) : path_(std::move(path)), text_(std::move(text)) {
  // load_buffer parses a copy of its own, so text_ keeps its newlines for lineOf().
  pugi::xml_parse_result result = document_.load_buffer(text_.data(), text_.size());
  if (!result) {
    auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    offset = std::min(offset, text_.size());
    int line = 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    throw TMXError(path_ + ":" + std::to_string(line) + ": malformed XML: " + result.description());
  }
}

// Works on the text of the paths alone, without looking at the disk: "../tiles/a.tsx" in
// "maps/town/b.tmx" becomes "maps/tiles/a.tsx".
std::string TMXDocument::resolve(const std::string& reference) const {
  std::filesystem::path target(reference);
  if (target.is_relative()) target = std::filesystem::path(path_).parent_path() / target;
  return target.lexically_normal().generic_string();
}

pugi::xml_node TMXDocument::root(const char* name) const {
  pugi::xml_node element = document_.document_element();
  if (std::string_view(element.name()) != name) {
    std::string found = element ? std::string("<") + element.name() + ">" : std::string("nothing");
    fail(element, std::string("expected a <") + name + "> root element, found " + found);
  }
  return element;
}

void TMXDocument::fail(const pugi::xml_node& node, const std::string& message) const {
  throw TMXError(path_ + ":" + std::to_string(lineOf(node)) + ": " + message);
}

int TMXDocument::lineOf(const pugi::xml_node& node) const {
  std::ptrdiff_t offset = node ? node.offset_debug() : 0;
  offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text_.size()));
  return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + offset, '\n'));
}

int TMXDocument::readInt(const pugi::xml_node& node, const char* name, int defaultValue) const {
  return readInt(node, node.attribute(name), defaultValue);
}

// The default is returned unchecked. An attribute that is present but empty is an error, since
// parseWhole() refuses an empty text.
int TMXDocument::readInt(const pugi::xml_node& node, const pugi::xml_attribute& attribute, int defaultValue) const {
  if (!attribute) return defaultValue;
  int value = 0;
  if (!parseWhole(attribute.value(), value)) {
    fail(node, describe(node, attribute.name()) + " " + quoted(attribute.value()) + " is not an integer");
  }
  return value;
}

int TMXDocument::readSize(const pugi::xml_node& node, const char* name, int maximum) const {
  pugi::xml_attribute attribute = node.attribute(name);
  // Must come before readInt(), which would turn the absent attribute into 0 and have it reported
  // as not positive.
  if (!attribute) fail(node, describe(node, name) + " is missing");
  int value = readInt(node, attribute, 0);
  if (value < 1) fail(node, describe(node, name) + " must be positive, not " + std::to_string(value));
  if (value > maximum) {
    fail(node, describe(node, name) + " " + std::to_string(value) + " is larger than " + std::to_string(maximum));
  }
  return value;
}

std::uint32_t TMXDocument::readUnsigned(const pugi::xml_node& node, const char* name,
                                        std::uint32_t defaultValue) const {
  return readUnsigned(node, node.attribute(name), defaultValue);
}

std::uint32_t TMXDocument::readUnsigned(const pugi::xml_node& node, const pugi::xml_attribute& attribute,
                                        std::uint32_t defaultValue) const {
  if (!attribute) return defaultValue;
  std::uint32_t value = 0;
  // For an unsigned type from_chars takes no '-', so "-1" fails here rather than wrapping round;
  // 4294967296 fails as out of range.
  if (!parseWhole(attribute.value(), value)) {
    fail(node, describe(node, attribute.name()) + " " + quoted(attribute.value()) + " is not an unsigned 32-bit number");
  }
  return value;
}

double TMXDocument::readDouble(const pugi::xml_node& node, const char* name, double defaultValue) const {
  return readDouble(node, node.attribute(name), defaultValue);
}

double TMXDocument::readDouble(const pugi::xml_node& node, const pugi::xml_attribute& attribute,
                               double defaultValue) const {
  if (!attribute) return defaultValue;
  double value = 0;
  if (parseDigits(attribute.value(), value)) return value;
  // from_chars also reads "inf" and "nan" into a double, hence the isfinite test.
  if (!parseWhole(attribute.value(), value) || !std::isfinite(value)) {
    fail(node, describe(node, attribute.name()) + " " + quoted(attribute.value()) + " is not a number");
  }
  return value;
}

bool TMXDocument::readFlag(const pugi::xml_node& node, const char* name, bool defaultValue) const {
  return readFlag(node, node.attribute(name), defaultValue);
}

// Any non-zero integer counts as true, while a word such as "true" fails in readInt().
bool TMXDocument::readFlag(const pugi::xml_node& node, const pugi::xml_attribute& attribute, bool defaultValue) const {
  return readInt(node, attribute, defaultValue ? 1 : 0) != 0;
}

// Returns the dictionary passed in, or a new one when `into` is null. Several <properties>
// children all go into the same dictionary.
RefPtr<Dictionary> TMXDocument::readProperties(const pugi::xml_node& node, StringPool& strings,
                                               RefPtr<Dictionary> into) const {
  if (!into) into = makeRef<Dictionary>();
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (isNamed(child, "properties")) readPropertiesInto(child, *into, strings, 0);
  }
  return into;
}

void TMXDocument::readPropertiesInto(const pugi::xml_node& properties, Dictionary& into, StringPool& strings,
                                     int depth) const {
  // readProperties() starts at depth 0 and each class level adds one, so 64 nested levels are read
  // and the 65th fails before the recursion goes deeper.
  if (depth >= kMaxNesting) fail(properties, "properties nested deeper than " + std::to_string(kMaxNesting));
  for (pugi::xml_node property = properties.first_child(); property; property = property.next_sibling()) {
    if (!isNamed(property, "property")) continue;
    // One pass over the attributes; of a repeated one the first counts, as a search by name finds it.
    pugi::xml_attribute name;
    pugi::xml_attribute type;
    pugi::xml_attribute value;
    for (pugi::xml_attribute attribute = property.first_attribute(); attribute; attribute = attribute.next_attribute()) {
      const char* key = attribute.name();
      pugi::xml_attribute* slot = std::strcmp(key, "name") == 0    ? &name
                                  : std::strcmp(key, "value") == 0 ? &value
                                  : std::strcmp(key, "type") == 0  ? &type
                                                                   : nullptr;
      if (slot && !*slot) *slot = attribute;
    }
    if (!name) fail(property, "<property> has no name");
    // An absent type reads as an empty string, so the property is taken as a plain value.
    if (std::strcmp(type.value(), "class") == 0) {
      // A class property's members are themselves properties; they stay a dictionary so that the
      // game sees them as one value it can look into, while every member is still a String.
      auto members = makeRef<Dictionary>();
      for (pugi::xml_node nested : property.children("properties")) {
        readPropertiesInto(nested, *members, strings, depth + 1);
      }
      into.setObject(members.get(), name.value());
      continue;
    }
    // Tiled moves a string with line breaks out of the attribute into the element's text.
    into.setObject(strings.get(value ? value.value() : property.text().get()), name.value());
  }
}

}  // namespace rp
