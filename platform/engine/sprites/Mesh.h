#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/BlendFunc.h"
#include "engine/sprites/DrawContext.h"
#include "engine/sprites/Texture2D.h"

namespace rp {

// Vertices that are drawn every frame but seldom change, such as a tile layer: the renderer keeps
// them in a GPU buffer built once and, after a change, copies only the vertex ranges marked dirty.
// The vertices are triangles, kVerticesPerQuad for each quad, in the space of the node that draws
// the mesh (DrawContext::drawMesh).
//
// Whoever edits vertices() directly says which ones changed with markDirty, or markAllDirty; the
// quad operations do it themselves. A change of the vertex count always sends the whole mesh.
//
// Renderer protocol: when getBufferName() is 0 or the buffer holds another vertex count, build the
// buffer from all vertices; otherwise copy the getDirtyRanges(). Then markUploaded(name, count).
// invalidate() forgets a buffer whose GL context is gone. The renderer holds a reference to every
// mesh it keeps a buffer for and frees the buffer once it holds the last one.
class Mesh final : public Ref {
 public:
  // First vertex and vertex count.
  struct Range {
    std::size_t first = 0;
    std::size_t count = 0;

    constexpr bool operator==(const Range&) const = default;
  };
  // Corners in triangle-strip order: bottom left, bottom right, top left, top right.
  using Quad = std::array<DrawVertex, 4>;

  static constexpr std::size_t kVerticesPerQuad = 6;
  // Past this many separate dirty ranges one upload of everything is cheaper than many small copies.
  static constexpr std::size_t kMaxDirtyRanges = 32;
  static constexpr const char* kDefaultProgram = "ShaderPositionTextureColor";

  static Mesh* create(Texture2D* texture);
  explicit Mesh(Texture2D* texture);

  Texture2D* getTexture() const { return texture_.get(); }
  void setTexture(Texture2D* texture) { texture_ = texture; }
  const std::string& getProgramName() const { return programName_; }
  void setProgramName(std::string programName) { programName_ = std::move(programName); }
  // Premultiplied alpha unless set otherwise.
  const BlendFunc& getBlendFunc() const { return blendFunc_; }
  void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }

  // Appends a quad and returns its index.
  std::size_t addQuad(const Quad& corners);
  // Replaces quad `index`; an index past the end is ignored.
  void setQuad(std::size_t index, const Quad& corners);
  std::size_t getQuadCount() const { return vertices_.size() / kVerticesPerQuad; }
  void setVertices(std::vector<DrawVertex> vertices);
  std::vector<DrawVertex>& vertices() { return vertices_; }
  const std::vector<DrawVertex>& vertices() const { return vertices_; }

  void markDirty(std::size_t firstVertex, std::size_t count);
  void markAllDirty();
  // Counts the changes marked, so that observers can tell whether anything changed since they looked.
  std::uint64_t getVersion() const { return version_; }

  bool isAllDirty() const { return allDirty_; }
  // Sorted, apart and not touching; empty when all is dirty or nothing is.
  const std::vector<Range>& getDirtyRanges() const { return dirtyRanges_; }
  bool isDirty() const { return allDirty_ || !dirtyRanges_.empty(); }

  unsigned getBufferName() const { return bufferName_; }
  std::size_t getBufferVertexCount() const { return bufferVertexCount_; }
  void markUploaded(unsigned bufferName, std::size_t vertexCount);
  void invalidate();

 private:
  RefPtr<Texture2D> texture_;
  std::string programName_ = kDefaultProgram;
  BlendFunc blendFunc_ = BlendFunc::kAlphaPremultiplied;
  std::vector<DrawVertex> vertices_;
  std::vector<Range> dirtyRanges_;
  bool allDirty_ = true;
  std::uint64_t version_ = 0;
  unsigned bufferName_ = 0;
  std::size_t bufferVertexCount_ = 0;
};

}  // namespace rp
