#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StringPool.h"

namespace rp {

// One XML file of a map: the .tmx itself, an external .tsx tileset or a .tx object template. It keeps
// the text so that every failure can name the file and the line of the element at fault, and it reads
// attributes strictly: an attribute that is absent takes its default, one that is present but
// malformed is an error rather than a silent zero.
class TMXDocument {
 public:
  // Files larger than this are refused before they are read: no level comes near it, and a map must
  // not be able to make the reader swallow a device file or a huge file by naming it as a tileset.
  static constexpr std::size_t kMaxFileSize = std::size_t{256} << 20;
  // Group layers and class properties nest; the readers recurse over them, so the depth is bounded.
  static constexpr int kMaxNesting = 64;

  // The whole regular file at `path`, or nothing with `reason` saying why.
  static std::optional<std::string> readFile(const std::string& path, std::string* reason);
  // Reads and parses a file; throws TMXError naming `path`.
  static std::unique_ptr<TMXDocument> load(const std::string& path);
  // How the reader's entry points hand a failure back: into `error` when the caller asked for it,
  // else into the log.
  static void report(const std::string& message, std::string* error);

  // Parses `text`; `path` names the file in messages and anchors the relative paths inside it.
  // Throws TMXError when the XML is malformed.
  TMXDocument(std::string text, std::string path);
  TMXDocument(const TMXDocument&) = delete;
  TMXDocument& operator=(const TMXDocument&) = delete;

  const std::string& getPath() const { return path_; }
  // `reference` as written in this file, made relative to the directory this file is in (or kept
  // as it is when absolute), with "." and ".." folded away.
  std::string resolve(const std::string& reference) const;
  // The root element; fails unless it is named `name`.
  pugi::xml_node root(const char* name) const;

  [[noreturn]] void fail(const pugi::xml_node& node, const std::string& message) const;
  int lineOf(const pugi::xml_node& node) const;

  int readInt(const pugi::xml_node& node, const char* name, int defaultValue) const;
  // A required integer that must be at least 1 and at most `maximum`.
  int readSize(const pugi::xml_node& node, const char* name, int maximum) const;
  std::uint32_t readUnsigned(const pugi::xml_node& node, const char* name, std::uint32_t defaultValue) const;
  // Finite numbers only.
  double readDouble(const pugi::xml_node& node, const char* name, double defaultValue) const;
  // Tiled writes booleans as 0 and 1.
  bool readFlag(const pugi::xml_node& node, const char* name, bool defaultValue) const;
  // The same reads of an attribute of `node` found already (null when absent), for a reader that
  // has been through the element's attributes once instead of looking each one up by name.
  int readInt(const pugi::xml_node& node, const pugi::xml_attribute& attribute, int defaultValue) const;
  std::uint32_t readUnsigned(const pugi::xml_node& node, const pugi::xml_attribute& attribute,
                             std::uint32_t defaultValue) const;
  double readDouble(const pugi::xml_node& node, const pugi::xml_attribute& attribute, double defaultValue) const;
  bool readFlag(const pugi::xml_node& node, const pugi::xml_attribute& attribute, bool defaultValue) const;
  // The <properties> child of `node` as Strings (class-typed properties as nested dictionaries),
  // in file order; empty when there is none. Entries are added to `into` when it is given. The
  // Strings come from `strings`.
  RefPtr<Dictionary> readProperties(const pugi::xml_node& node, StringPool& strings,
                                    RefPtr<Dictionary> into = nullptr) const;

 private:
  void readPropertiesInto(const pugi::xml_node& properties, Dictionary& into, StringPool& strings, int depth) const;

  std::string path_;
  std::string text_;
  pugi::xml_document document_;
};

}  // namespace rp
