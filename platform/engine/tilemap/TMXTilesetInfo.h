#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StringPool.h"

namespace rp {

class TMXDocument;
class TMXParseContext;

// One tileset of a map, embedded in the .tmx or read from an external .tsx. Image paths are resolved
// against the file that names them (the .tsx for an external tileset), so they stay right wherever
// the tileset lives; they are relative to the working directory exactly when the map path was.
class TMXTilesetInfo final : public Ref {
 public:
  // What a tileset says about one of its tiles. Image-collection tilesets give each tile its own
  // image; tiles of an ordinary tileset have none.
  struct Tile {
    std::string type;
    // Null when the tile has no properties. When the tileset belongs to a map, this is the very
    // dictionary the map hands out for the tile's GID.
    RefPtr<Dictionary> properties;
    std::string imageSource;
    int imageWidth = 0;
    int imageHeight = 0;
  };

  // Reads a .tsx held in `xml`; `path` names it in messages and anchors its image paths. Null on
  // failure, with the message in `error` (or logged when `error` is null).
  static RefPtr<TMXTilesetInfo> createFromString(std::string_view xml, const std::string& path,
                                                 std::uint32_t firstGid, std::string* error = nullptr);
  // Reads the <tileset> element of a map, following its `source` to a .tsx; throws TMXError.
  static RefPtr<TMXTilesetInfo> createFromElement(const pugi::xml_node& node, const TMXParseContext& context);

  std::uint32_t getFirstGid() const { return firstGid_; }
  // The .tsx as the map names it and as resolved; both empty for an embedded tileset.
  const std::string& getSource() const { return source_; }
  const std::string& getSourcePath() const { return sourcePath_; }
  const std::string& getName() const { return name_; }
  int getTileWidth() const { return tileWidth_; }
  int getTileHeight() const { return tileHeight_; }
  int getSpacing() const { return spacing_; }
  int getMargin() const { return margin_; }
  int getColumns() const { return columns_; }
  int getTileCount() const { return tileCount_; }
  const std::string& getImageSource() const { return imageSource_; }
  int getImageWidth() const { return imageWidth_; }
  int getImageHeight() const { return imageHeight_; }
  // Where a tile object's (x, y) sits on its image: Tiled's names, "unspecified" meaning "bottomleft"
  // on orthogonal maps.
  const std::string& getObjectAlignment() const { return objectAlignment_; }
  // Drawing offset of every tile, in pixels with y pointing down.
  Point getTileOffset() const { return tileOffset_; }
  // Never null.
  Dictionary* getProperties() const { return properties_.get(); }
  // By local tile id.
  const std::map<std::uint32_t, Tile>& getTiles() const { return tiles_; }
  // Null when the tile has no properties.
  Dictionary* getTileProperties(std::uint32_t localId) const;

  // How many GIDs from getFirstGid() on belong to this tileset: the tile count, or the highest
  // local id plus one when an image collection has gaps. 0 when the tileset gives neither.
  std::uint32_t getGIDCount() const;
  // The size a tile of this tileset is drawn at: its own image for image collections.
  Size getTileSizeForGID(std::uint32_t gid) const;

 private:
  TMXTilesetInfo() = default;
  // Everything but firstgid and source, which only a map's <tileset> element has.
  void readBody(const TMXDocument& document, const pugi::xml_node& node, StringPool& strings);

  std::uint32_t firstGid_ = 1;
  std::string source_;
  std::string sourcePath_;
  std::string name_;
  int tileWidth_ = 0;
  int tileHeight_ = 0;
  int spacing_ = 0;
  int margin_ = 0;
  int columns_ = 0;
  int tileCount_ = 0;
  std::string imageSource_;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  std::string objectAlignment_ = "unspecified";
  Point tileOffset_;
  RefPtr<Dictionary> properties_ = makeRef<Dictionary>();
  std::map<std::uint32_t, Tile> tiles_;
};

}  // namespace rp
