#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/base/StringPool.h"
#include "engine/tilemap/TMXDocument.h"

namespace rp {

class TMXMapInfo;
class TMXTilesetInfo;

// The state of reading one map: the map being filled, the tiles its layers have claimed so far
// against the memory limits, the object templates already read, and the Strings its values share.
class TMXParseContext {
 public:
  // An object template (.tx): its document, its <object> element, and how the GIDs it uses map onto
  // the map's GIDs. A template numbers the tiles of its tileset from its own firstgid; the same
  // tileset usually has another firstgid in the map.
  struct Template {
    std::unique_ptr<TMXDocument> document;
    pugi::xml_node object;
    const TMXTilesetInfo* tileset = nullptr;
    std::uint32_t templateFirstGid = 0;

    // `raw` (flags included) from the template's numbering into the map's.
    std::uint32_t mapGID(std::uint32_t raw) const;
  };

  TMXParseContext(const TMXDocument& document, TMXMapInfo& map) : document_(document), map_(map) {}
  TMXParseContext(const TMXParseContext&) = delete;
  TMXParseContext& operator=(const TMXParseContext&) = delete;

  const TMXDocument& getDocument() const { return document_; }
  const TMXMapInfo& getMap() const { return map_; }
  // Every String value of the map (attributes and properties alike) comes from here, one per text.
  StringPool& getStrings() const { return strings_; }

  // Claims width x height tiles for a layer about to be read; fails at `node` when the layer or the
  // whole map would pass its limit. Called before the layer's tiles are allocated.
  void reserveTiles(const pugi::xml_node& node, const std::string& layer, int width, int height);
  // The file `reference` (written in `from` at `node`) read and parsed; `what` ("tileset") names it
  // when it cannot be read.
  std::unique_ptr<TMXDocument> loadReferenced(const TMXDocument& from, const pugi::xml_node& node,
                                              const std::string& reference, const char* what) const;
  // The template the object `node` of `from` refers to, read at its first use.
  const Template& loadTemplate(const TMXDocument& from, const pugi::xml_node& node, const std::string& reference);

 private:
  const TMXDocument& document_;
  const TMXMapInfo& map_;
  std::size_t tilesReserved_ = 0;
  std::map<std::string, Template> templates_;
  mutable StringPool strings_;
};

}  // namespace rp
