/*
 * Keeps a mesh's vertices and records which of them the GPU buffer still lacks. The edits made
 * here end in markDirty, which merges a vertex range into a sorted list, or in markAllDirty.
 * markUploaded clears that record, while invalidate forgets the buffer and marks everything again.
 */
#include "engine/sprites/Mesh.h"

#include <algorithm>
#include <utility>

namespace rp {
namespace {

// Two triangles of a quad given in strip order, wound the same way.
void writeQuad(DrawVertex* out, const Mesh::Quad& corners) {
  out[0] = corners[0];
  out[1] = corners[1];
  out[2] = corners[2];
  out[3] = corners[2];
  out[4] = corners[1];
  out[5] = corners[3];
}

}  // namespace

Mesh* Mesh::create(Texture2D* texture) { return autoreleased(new Mesh(texture)); }

Mesh::Mesh(Texture2D* texture) : texture_(texture) {}

std::size_t Mesh::addQuad(const Quad& corners) {
  std::size_t index = getQuadCount();
  // Vertices beyond the last whole quad are overwritten: with 8 vertices the index is 1 and the
  // size becomes 12.
  vertices_.resize((index + 1) * kVerticesPerQuad);
  writeQuad(vertices_.data() + index * kVerticesPerQuad, corners);
  markDirty(index * kVerticesPerQuad, kVerticesPerQuad);
  return index;
}

void Mesh::setQuad(std::size_t index, const Quad& corners) {
  if (index >= getQuadCount()) return;
  writeQuad(vertices_.data() + index * kVerticesPerQuad, corners);
  markDirty(index * kVerticesPerQuad, kVerticesPerQuad);
}

void Mesh::setVertices(std::vector<DrawVertex> vertices) {
  vertices_ = std::move(vertices);
  markAllDirty();
}

void Mesh::markDirty(std::size_t firstVertex, std::size_t count) {
  // The version rises even when the range is empty or everything is dirty already.
  ++version_;
  if (allDirty_ || count == 0) return;
  Range merged{firstVertex, count};
  // The ranges stay sorted and apart: every range that overlaps or touches the new one joins it.
  auto begin = std::lower_bound(dirtyRanges_.begin(), dirtyRanges_.end(), merged.first,
                                [](const Range& range, std::size_t first) { return range.first + range.count < first; });
  auto end = begin;
  // With 0 to 5 and 12 to 17 recorded, marking 6 to 11 touches both and leaves one range of 18
  // vertices.
  while (end != dirtyRanges_.end() && end->first <= merged.first + merged.count) {
    // The end is worked out before first moves, because it depends on the old first.
    std::size_t last = std::max(merged.first + merged.count, end->first + end->count);
    merged.first = std::min(merged.first, end->first);
    merged.count = last - merged.first;
    ++end;
  }
  auto at = dirtyRanges_.erase(begin, end);
  dirtyRanges_.insert(at, merged);
  // The 33rd separate range gives up the list; until markUploaded, further markDirty calls only
  // raise the version.
  if (dirtyRanges_.size() > kMaxDirtyRanges) {
    allDirty_ = true;
    dirtyRanges_.clear();
  }
}

void Mesh::markAllDirty() {
  ++version_;
  allDirty_ = true;
  dirtyRanges_.clear();
}

void Mesh::markUploaded(unsigned bufferName, std::size_t vertexCount) {
  bufferName_ = bufferName;
  bufferVertexCount_ = vertexCount;
  allDirty_ = false;
  dirtyRanges_.clear();
}

void Mesh::invalidate() {
  bufferName_ = 0;
  bufferVertexCount_ = 0;
  markAllDirty();
}

}  // namespace rp
