/*
 * Builds a longer benchmark level by editing a map's XML tree in memory and saving it once at the
 * end, so a refused map leaves no output behind. The writer widens the map, rebases its file
 * references, then walks the map's direct children, passing each layer's text through the CSV
 * repeater and appending shifted copies of objects.
 */
#include "support/StretchedMap.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace rpbench {
namespace {

// Purely textual, the disk is not consulted. A reference that is already absolute replaces
// `directory`; otherwise the result is absolute only if `directory` is.
std::string absoluteFrom(const std::filesystem::path& directory, const char* reference) {
  return (directory / reference).lexically_normal().string();
}

// Repeats row by row, since appending the whole text again would add height instead of length:
// "1,2,3,4" with width 2 and times 2 gives the rows 1,2,1,2 and 3,4,3,4. `width` must not be zero.
std::string repeatedCsv(std::string_view text, int width, int times) {
  std::vector<std::string> values;
  std::string value;
  for (char c : text) {
    if (c == ',') {
      values.push_back(value);
      value.clear();
    } else if (c != '\n' && c != '\r' && c != ' ' && c != '\t') {
      value += c;
    }
  }
  // The last number has no comma after it to push it.
  if (!value.empty()) values.push_back(value);
  std::string out = "\n";
  const std::size_t rows = values.size() / static_cast<std::size_t>(width);
  for (std::size_t row = 0; row < rows; ++row) {
    for (int copy = 0; copy < times; ++copy) {
      for (int column = 0; column < width; ++column) {
        out += values[row * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
        // Row ends keep their comma too; only the very last value goes without.
        const bool last = row + 1 == rows && copy + 1 == times && column + 1 == width;
        if (!last) out += ',';
      }
    }
    out += '\n';
  }
  return out;
}

}  // namespace

void writeStretchedMap(const std::string& source, int times, const std::string& output) {
  pugi::xml_document document;
  if (!document.load_file(source.c_str())) throw std::runtime_error("cannot read " + source);
  const std::filesystem::path directory = std::filesystem::path(source).parent_path();
  pugi::xml_node map = document.child("map");
  const int width = map.attribute("width").as_int();
  // In pixels, as object positions are: 100 tiles of 32 make 3200, so copy 2 of an object at x 50
  // lands at 6450.
  const double length = static_cast<double>(width) * map.attribute("tilewidth").as_int();
  map.attribute("width") = width * times;
  for (pugi::xml_node tileset : map.children("tileset")) {
    if (pugi::xml_attribute reference = tileset.attribute("source")) {
      reference = absoluteFrom(directory, reference.value()).c_str();
    } else if (pugi::xml_attribute image = tileset.child("image").attribute("source")) {
      image = absoluteFrom(directory, image.value()).c_str();
    }
  }
  int nextId = map.attribute("nextobjectid").as_int(1000);
  for (pugi::xml_node node : map.children()) {
    if (std::string_view(node.name()) == "layer") {
      pugi::xml_node data = node.child("data");
      if (std::string_view(data.attribute("encoding").value()) != "csv") {
        throw std::runtime_error(source + ": only CSV layers can be stretched");
      }
      node.attribute("width") = width * times;
      data.text() = repeatedCsv(data.text().get(), width, times).c_str();
    } else if (std::string_view(node.name()) == "objectgroup") {
      // Listed beforehand because the copies are appended to this same group and would otherwise
      // be visited as well.
      std::vector<pugi::xml_node> originals(node.children("object").begin(), node.children("object").end());
      for (int copy = 1; copy < times; ++copy) {
        for (const pugi::xml_node& object : originals) {
          if (std::string_view(object.attribute("type").value()) == "Player") continue;
          pugi::xml_node added = node.append_copy(object);
          added.attribute("id") = nextId++;
          added.attribute("x") = object.attribute("x").as_double() + copy * length;
        }
      }
    }
  }
  // Moves past the ids just handed out; a map without this attribute stays without it.
  map.attribute("nextobjectid") = nextId;
  if (!document.save_file(output.c_str(), " ")) throw std::runtime_error("cannot write " + output);
}

}  // namespace rpbench
