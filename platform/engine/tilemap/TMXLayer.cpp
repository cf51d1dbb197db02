/*
 * Turns the raw GIDs of a tile layer into textured quads and draws those on screen, while letting
 * callers read and change single tiles. The layer info holds the tiles themselves; the quads are a
 * cache built from them on first need, after which a changed tile updates both. Each cell has a
 * slot saying which mesh and which quad in it belong to it, and the slots stay valid because quads
 * are emptied and reused but never removed. Drawing brings the vertex colours up to the current
 * opacity, turns the visible rectangle into a range of cells and gathers their vertices texture by
 * texture.
 */
#include "engine/tilemap/TMXLayer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/sprites/DrawContext.h"
#include "engine/tilemap/TMXTileFlags.h"

namespace rp {
namespace {

// Four equal corners give the quad of a removed tile no area, and alpha 0 keeps it transparent as
// well.
constexpr DrawVertex kNoVertex{0, 0, 0, 0, 0, 0, 0, 0};
constexpr Mesh::Quad kNoQuad{kNoVertex, kNoVertex, kNoVertex, kNoVertex};

// Rounds to the nearest step instead of truncating: 0.5 gives 127.5 and so 128, and out-of-range
// values end at 0 or 255.
std::uint8_t opacityByte(float opacity) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

TMXLayer* TMXLayer::create(TMXMapInfo* map, TMXLayerInfo* layer, TMXTileAtlas* atlas) {
  return initialized(new TMXLayer(map, layer, atlas));
}

TMXLayer::TMXLayer(TMXMapInfo* map, TMXLayerInfo* layer, TMXTileAtlas* atlas)
    : map_(map), layer_(layer), atlas_(atlas) {
  const Size tile = getMapTileSize();
  setContentSize({static_cast<float>(layer_->getWidth()) * tile.width,
                  static_cast<float>(layer_->getHeight()) * tile.height});
  // Tiled's offset points down and the node's y points up, hence the sign change.
  setPosition(layer_->getOffset().x, -layer_->getOffset().y);
  setVisible(layer_->isVisible());
  setOpacity(opacityByte(layer_->getOpacity()));
  // Quads made later take this value as their colour, so it has to follow the opacity set just
  // above.
  vertexOpacity_ = getDisplayedOpacity();
}

void TMXLayer::draw(DrawContext& context) {
  // Leaving before the quads are asked for means that a layer at opacity 0 does not build them
  // here.
  if (getDisplayedOpacity() == 0) return;
  const Quads& made = quads();
  // Quads built by the line above still carry the opacity last recorded, so the comparison has to
  // come after they exist.
  if (getDisplayedOpacity() != vertexOpacity_) recolor(getDisplayedOpacity());
  const AffineTransform& toScreen = context.getModelViewTransform();
  // A layer scaled to nothing covers no pixel.
  if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0) return;
  // The visible rectangle is brought into the layer's own space, where cells are plain multiples
  // of the tile size. Inverting divides by the determinant, which is why zero was ruled out first.
  const Rect visible = toScreen.invert().apply(context.getVisibleRect());
  const Size tile = getMapTileSize();
  // Tiles larger than their cells, or shifted by their tileset, reach into the cells around them.
  auto first = [](float edge, float reach, float cell) {
    const float at = std::floor((edge - reach) / cell);
    // Written so that NaN gives -1 too.
    if (!(at > -1.0f)) return -1;
    // The cap keeps the conversion to int defined for huge values and leaves room for the + 1
    // added to the end of a range.
    return at < 1e9f ? static_cast<int>(at) : 1'000'000'000;
  };
  const Size reach = made.reach;
  // With tiles 32 wide, no reach and x from 100 to 200 visible, the range begins at 3 and ends
  // before 7, so columns 3 to 6 are drawn. A rectangle wholly outside the layer gives an empty
  // range, and the loops below do not run.
  const int columnBegin = std::max(0, first(visible.getMinX(), reach.width, tile.width));
  const int columnEnd = std::min(layer_->getWidth(), first(visible.getMaxX(), -reach.width, tile.width) + 1);
  // Rows count from the top, y from the bottom.
  const float height = static_cast<float>(layer_->getHeight()) * tile.height;
  // The top edge of the rectangle gives the first row, so the largest y is used here and the
  // smallest for the end.
  const int rowBegin = std::max(0, first(height - visible.getMaxY(), reach.height, tile.height));
  const int rowEnd = std::min(layer_->getHeight(), first(height - visible.getMinY(), -reach.height, tile.height) + 1);
  for (std::uint32_t index = 0; index < made.meshes.size(); ++index) {
    const Mesh& mesh = *made.meshes[index];
    const std::vector<DrawVertex>& vertices = mesh.vertices();
    visibleVertices_.clear();
    for (int row = rowBegin; row < rowEnd; ++row) {
      for (int column = columnBegin; column < columnEnd; ++column) {
        const Slot& slot = made.slots[indexOf(column, row)];
        // Cells without a quad hold kNone, which matches no mesh index, so this one test skips
        // them along with the tiles of other textures.
        if (slot.mesh != index) continue;
        const auto start = vertices.begin() + static_cast<std::ptrdiff_t>(slot.quad * Mesh::kVerticesPerQuad);
        visibleVertices_.insert(visibleVertices_.end(), start, start + Mesh::kVerticesPerQuad);
      }
    }
    // A texture with no tile in view costs no draw call.
    if (visibleVertices_.empty()) continue;
    context.drawTriangles(mesh.getProgramName(), mesh.getTexture(), visibleVertices_.data(), visibleVertices_.size(),
                          mesh.getBlendFunc());
  }
}

Size TMXLayer::getLayerSize() const {
  return {static_cast<float>(layer_->getWidth()), static_cast<float>(layer_->getHeight())};
}

Size TMXLayer::getMapTileSize() const {
  return {static_cast<float>(map_->getTileWidth()), static_cast<float>(map_->getTileHeight())};
}

String* TMXLayer::propertyNamed(const std::string& name) const {
  return getProperties()->objectForKeyAs<String>(name);
}

std::vector<const TMXTilesetInfo*> TMXLayer::getTilesets() const {
  // Collecting distinct GIDs first means one tileset lookup per GID instead of one per cell.
  std::unordered_set<std::uint32_t> gids;
  for (std::uint32_t raw : layer_->getTiles()) {
    if (tmxGID(raw) != 0) gids.insert(tmxGID(raw));
  }
  std::vector<const TMXTilesetInfo*> tilesets;
  for (std::uint32_t gid : gids) {
    const TMXTilesetInfo* tileset = map_->getTilesetForGID(gid);
    if (tileset && std::find(tilesets.begin(), tilesets.end(), tileset) == tilesets.end()) tilesets.push_back(tileset);
  }
  // The set gives its GIDs in no fixed order, so the sort is what makes the result repeatable.
  std::sort(tilesets.begin(), tilesets.end(),
            [](const TMXTilesetInfo* a, const TMXTilesetInfo* b) { return a->getFirstGid() < b->getFirstGid(); });
  return tilesets;
}

std::uint32_t TMXLayer::tileGIDAt(Point tileCoord) const { return tileGIDAt(tileCoord, nullptr); }

std::uint32_t TMXLayer::tileGIDAt(Point tileCoord, std::uint32_t* flags) const {
  int column = 0;
  int row = 0;
  // Outside the layer the raw value is 0, so the flags handed back are 0 too and never left unset.
  std::uint32_t raw = cellAt(tileCoord, column, row) ? layer_->getRawTileAt(column, row) : 0;
  if (flags) *flags = tmxFlags(raw);
  return tmxGID(raw);
}

void TMXLayer::setTileGID(std::uint32_t gid, Point tileCoord) { setTileGID(gid, tileCoord, 0); }

void TMXLayer::setTileGID(std::uint32_t gid, Point tileCoord, std::uint32_t flags) {
  int column = 0;
  int row = 0;
  if (!cellAt(tileCoord, column, row)) return;
  // Flags on an empty tile are dropped, so an empty cell is stored as plain 0 and compares equal
  // to one that is already empty.
  std::uint32_t raw = tmxGID(gid) == 0 ? 0 : tmxRawTile(gid, tmxFlags(gid) | flags);
  if (raw != 0 && !map_->getTilesetForGID(raw)) {
    log("TMXLayer '%s': GID %u at column %d, row %d belongs to no tileset of %s", getLayerName().c_str(), tmxGID(raw),
        column, row, map_->getFilename().c_str());
    return;
  }
  // Writing the tile a cell already holds ends here, before it could cause the quads to be built.
  if (raw == layer_->getRawTileAt(column, row)) return;
  // A tile placed takes its mesh after the textures of the tiles already there, as it would have
  // had the quads been made with the layer; an empty cell needs no quad until they are.
  if (raw != 0) quads();
  // The quads above are built before the tile is stored; the other way round, the new tile would
  // be placed in its turn by row and could change the order of the meshes.
  layer_->setTileAt(column, row, tmxGID(raw), tmxFlags(raw));
  if (quads_) placeTile(*quads_, column, row, raw);
}

void TMXLayer::removeTileAt(Point tileCoord) { setTileGID(0, tileCoord); }

// In a layer 10 tiles high with 32-point tiles, row 9 stands at y 0 and row 0 at y 288. Fractions
// are not cut off here, unlike in cellAt, so row 0.5 gives 272.
Point TMXLayer::positionAt(Point tileCoord) const {
  const Size tile = getMapTileSize();
  return {tileCoord.x * tile.width, (static_cast<float>(layer_->getHeight()) - 1 - tileCoord.y) * tile.height};
}

// Leaves column and row untouched when it returns false, so callers must check the result before
// using them.
bool TMXLayer::cellAt(Point tileCoord, int& column, int& row) const {
  // Written so that NaN fails too. Inside the layer the coordinates are not negative, so
  // truncation is the floor.
  const float x = tileCoord.x;
  const float y = tileCoord.y;
  if (!(x >= 0 && y >= 0 && x < static_cast<float>(layer_->getWidth()) && y < static_cast<float>(layer_->getHeight()))) {
    return false;
  }
  column = static_cast<int>(x);
  row = static_cast<int>(y);
  return true;
}

// Row-major, as the layer info stores its tiles, so one index serves both the tiles and the slots:
// in a layer 10 wide, column 3 of row 2 is 23. The caller must pass a cell inside the layer.
std::size_t TMXLayer::indexOf(int column, int row) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(layer_->getWidth()) + static_cast<std::size_t>(column);
}

Mesh::Quad TMXLayer::quadFor(int column, int row, std::uint32_t raw, const TMXTileAtlas::TileImage& image) const {
  const bool diagonal = (raw & kTMXTileDiagonalFlag) != 0;
  const bool horizontal = (raw & kTMXTileHorizontalFlag) != 0;
  const bool vertical = (raw & kTMXTileVerticalFlag) != 0;

  // A diagonal flip turns the image on its side; Tiled stands such a tile on the same bottom-left
  // corner as the upright image.
  const Point cell = positionAt({static_cast<float>(column), static_cast<float>(row)});
  const float width = diagonal ? image.size.height : image.size.width;
  const float height = diagonal ? image.size.width : image.size.height;
  const float left = cell.x + image.offset.x;
  // The tileset's offset points down, so it is subtracted from a y that points up.
  const float bottom = cell.y - image.offset.y;

  // Corners in the order of Mesh::Quad, as (across, down) fractions of the tile on screen. Tiled
  // swaps the axes first and mirrors after, so each corner undoes the mirrors first to find its texel.
  constexpr float kCorners[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
  Mesh::Quad quad;
  for (std::size_t i = 0; i < quad.size(); ++i) {
    float across = kCorners[i][0];
    float down = kCorners[i][1];
    DrawVertex& vertex = quad[i];
    vertex.x = left + across * width;
    vertex.y = bottom + (1 - down) * height;
    // For a tile with only the horizontal flag, the bottom-left corner (0, 1) becomes (1, 1) here
    // and takes the image's bottom-right texel, which mirrors the picture while the quad stays
    // where it is.
    if (vertical) down = 1 - down;
    if (horizontal) across = 1 - across;
    if (diagonal) std::swap(across, down);
    vertex.u = image.left + across * (image.right - image.left);
    vertex.v = image.top + down * (image.bottom - image.top);
    // Colour and alpha get the same value: white scaled by the opacity.
    vertex.r = vertex.g = vertex.b = vertex.a = vertexOpacity_;
  }
  return quad;
}

TMXLayer::Quads& TMXLayer::quads() const {
  if (quads_) return *quads_;
  // The cache is filled in place through this reference; placeTile is handed it as an argument and
  // so does not ask for the quads again.
  Quads& made = quads_.emplace();
  made.slots.resize(static_cast<std::size_t>(layer_->getWidth()) * static_cast<std::size_t>(layer_->getHeight()));
  const TMXLayerInfo::Tiles& tiles = layer_->getTiles();
  // Counted before any tile is placed, because the first mesh reserves its room from this number.
  made.initialTiles = static_cast<std::size_t>(
      std::count_if(tiles.begin(), tiles.end(), [](std::uint32_t raw) { return tmxGID(raw) != 0; }));
  for (int row = 0; row < layer_->getHeight(); ++row) {
    for (int column = 0; column < layer_->getWidth(); ++column) {
      // An empty cell has no quad yet, and most cells of a level are empty.
      if (const std::uint32_t raw = tiles[indexOf(column, row)]; tmxGID(raw) != 0) placeTile(made, column, row, raw);
    }
  }
  return made;
}

std::uint32_t TMXLayer::meshFor(Quads& quads, Texture2D* texture) const {
  // The number of meshes so far is the index the new one gets once it is pushed below. Meshes and
  // their free lists must grow together, as both are reached by this index.
  auto [found, inserted] = quads.meshIndex.try_emplace(texture, static_cast<std::uint32_t>(quads.meshes.size()));
  if (inserted) {
    quads.meshes.push_back(makeRef<Mesh>(texture));
    quads.freeQuads.emplace_back();
    // Most layers draw from one texture: its mesh takes all of them without growing step by step.
    if (quads.meshes.size() == 1) quads.meshes[0]->vertices().reserve(quads.initialTiles * Mesh::kVerticesPerQuad);
  }
  return found->second;
}

void TMXLayer::placeTile(Quads& quads, int column, int row, std::uint32_t raw) const {
  Slot& slot = quads.slots[indexOf(column, row)];
  // Neighbouring tiles often share a GID, whose image is then looked up once.
  if (tmxGID(raw) != quads.imageGid) {
    quads.imageGid = tmxGID(raw);
    // A GID without an image is remembered as well, so a run of such tiles does not repeat the
    // lookup.
    quads.image = quads.imageGid == 0 ? std::nullopt : atlas_->imageForGID(raw);
  }
  const std::optional<TMXTileAtlas::TileImage>& image = quads.image;
  const std::uint32_t mesh = image ? meshFor(quads, image->texture) : Slot::kNone;
  // The old quad is given up when the new tile has no image or draws from another texture. On the
  // same texture the slot is kept and its quad is overwritten at the end.
  if (slot.mesh != Slot::kNone && slot.mesh != mesh) {
    quads.meshes[slot.mesh]->setQuad(slot.quad, kNoQuad);
    // The quad stays in its mesh, since taking it out would shift the indices other slots hold.
    quads.freeQuads[slot.mesh].push_back(slot.quad);
    slot = Slot();
  }
  if (!image) return;

  const Mesh::Quad quad = quadFor(column, row, raw, *image);
  const Size cell = getMapTileSize();
  Size& reach = quads.reach;
  reach.width = std::max(reach.width, std::max(image->size.width - cell.width, 0.0f) + std::abs(image->offset.x));
  reach.height = std::max(reach.height, std::max(image->size.height - cell.height, 0.0f) + std::abs(image->offset.y));
  if (slot.mesh == Slot::kNone) {
    // A quad left by a removed tile is used before the mesh grows, so replacing tiles over and
    // over does not lengthen it.
    std::vector<std::uint32_t>& free = quads.freeQuads[mesh];
    if (free.empty()) {
      slot = {mesh, static_cast<std::uint32_t>(quads.meshes[mesh]->addQuad(quad))};
      return;
    }
    slot = {mesh, free.back()};
    free.pop_back();
  }
  quads.meshes[mesh]->setQuad(slot.quad, quad);
}

void TMXLayer::recolor(std::uint8_t opacity) {
  Quads& made = quads();
  // Recorded so that later frames at this opacity skip the pass and tiles placed from now on match
  // the rest.
  vertexOpacity_ = opacity;
  for (std::size_t index = 0; index < made.meshes.size(); ++index) {
    Mesh& mesh = *made.meshes[index];
    std::vector<DrawVertex>& vertices = mesh.vertices();
    // Quads of removed tiles stay transparent as well as empty.
    std::vector<bool> unused(mesh.getQuadCount());
    for (std::uint32_t quad : made.freeQuads[index]) unused[quad] = true;
    for (std::size_t vertex = 0; vertex < vertices.size(); ++vertex) {
      if (unused[vertex / Mesh::kVerticesPerQuad]) continue;
      vertices[vertex].r = vertices[vertex].g = vertices[vertex].b = vertices[vertex].a = opacity;
    }
    // The vertices were written directly and not through setQuad, so the mesh has to be told that
    // they changed.
    mesh.markAllDirty();
  }
}

}  // namespace rp
