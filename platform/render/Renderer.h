#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/AffineTransform.h"
#include "engine/scene/Color.h"
#include "engine/sprites/BlendFunc.h"
#include "engine/sprites/DrawContext.h"
#include "engine/sprites/Mesh.h"
#include "engine/sprites/Texture2D.h"
#include "render/GLHelpers.h"
#include "render/PixelSize.h"

namespace rp {

class GLProgram;
class LayerColor;
class Node;
class Sprite;
class TransitionFade;

// Draws a scene graph with GLES2.
//
// The walk: an invisible node hides itself and everything below it. A visible node's children with
// a negative z-order are drawn first, then the node, then its other children, in the order
// getChildren() keeps. A node's transform to the design screen is its parent's times
// nodeToParentDrawTransform() (which holds the camera's shift). Sprites, colour layers and fade
// transitions are drawn by class (a fade draws whichever of its scenes is visible, then its overlay
// over its whole box); then every node's draw(DrawContext&) runs, so custom nodes (and subclasses of
// those kinds) draw through the DrawContext this renderer implements. draw() must not change the
// scene graph.
//
// Batching: sprite and colour-layer quads, and the triangles of drawTriangles, are transformed on
// the CPU into design coordinates and gathered in one draw call for as long as the kind, program,
// texture and blending stay the same; a change of any of them, a strip or a mesh starts a new call.
// A frame's vertices go to the GPU in one buffer upload.
//
// Nothing invisible is drawn: besides invisible nodes, a quad that lies wholly outside the design
// screen, or that the blending makes leave every pixel as it was (alpha 0 under the usual blend
// functions, such as a sprite at opacity 0), is left out and not counted as drawn.
//
// Resources: textures are uploaded (GLTextureUploader) when first drawn and again whenever they are
// dirty; meshes get a GL buffer patched by their dirty ranges. The renderer holds a reference to
// every texture and mesh it keeps GL objects for, and deletes those objects at the end of the first
// frame in which it holds the last reference.
//
// Needs a current context for its whole life, the one it draws in (or, after a surface loss, the
// new one once rebuildAfterSurfaceLoss() ran).
class Renderer final : public DrawContext {
 public:
  struct FrameStats {
    int drawCalls = 0;
    int spritesDrawn = 0;
    // Textures bound by the frame's draw calls.
    int distinctTextures = 0;
    // Sent to the GPU this frame; meshes keep theirs there and are not counted.
    std::size_t vertices = 0;
  };

  // Quads per draw call at most, so that 16-bit indices reach every vertex.
  static constexpr std::size_t kMaxQuadsPerCall = 16384;

  // Loads the default shader programs that are not loaded yet.
  Renderer();
  // Deletes the GL objects of the renderer and of the textures and meshes it tracks, which will be
  // uploaded again when drawn.
  ~Renderer() override;

  // The whole frame as the director shows it: clears the bound framebuffer of `targetSize` to
  // black, then draws `root` (null draws nothing) into the director's viewport with its projection.
  void render(Node* root, PixelSize targetSize);
  // The two halves of render(), apart so they can be measured: the walk, which fills the draw list
  // on the CPU without any GL call, and its submission.
  void buildDrawList(Node* root);
  void submitDrawList(PixelSize targetSize, const Rect& viewport, const GLMatrix4& projection);
  // What the framebuffer is cleared to before each frame, premultiplied; opaque black unless set.
  void setClearColor(Color4B color) { clearColor_ = color; }

  const FrameStats& getLastFrameStats() const { return stats_; }
  int getDrawCallsLastFrame() const { return stats_.drawCalls; }
  std::size_t getTrackedTextureCount() const { return textures_.size(); }
  std::size_t getTrackedMeshCount() const { return meshes_.size(); }

  // The GL context was lost and a new one is current: relinks the default programs, resets the GL
  // state and its cache, has the texture cache read its textures again, uploads every texture drawn
  // before (a texture whose pixels cannot be had is logged and left out), and rebuilds every mesh's
  // buffer. The game's renderer entry calls this when the host gives it a new surface.
  void rebuildAfterSurfaceLoss();

  const AffineTransform& getModelViewTransform() const override { return modelView_; }
  // The director's design screen; while it has no area, everything.
  Rect getVisibleRect() const override;
  void drawTriangleStrip(const std::string& programName, Texture2D* texture, const DrawVertex* vertices,
                         std::size_t count, const BlendFunc& blend) override;
  void drawTriangles(const std::string& programName, Texture2D* texture, const DrawVertex* vertices,
                     std::size_t count, const BlendFunc& blend) override;
  void drawMesh(Mesh& mesh) override;

 private:
  enum class CommandKind { kQuads, kTriangles, kTriangleStrip, kMesh };
  struct Command {
    CommandKind kind = CommandKind::kQuads;
    GLProgram* program = nullptr;
    RefPtr<Texture2D> texture;
    BlendFunc blend;
    // Into vertices_: quads count 4 vertices each.
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    RefPtr<Mesh> mesh;
    // Quads are already in design coordinates; the other kinds are in their node's space.
    AffineTransform modelView;
    // The design-coordinate box around a quad batch's quads; the other kinds have none.
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
  };

  void visit(Node* node, const AffineTransform& parentTransform);
  void drawSprite(const Sprite& sprite, const AffineTransform& world);
  void drawLayerColor(const LayerColor& layer, const AffineTransform& world);
  void drawTransition(const TransitionFade& transition, const AffineTransform& world);
  // A quad of the corners in strip order (bottom left, bottom right, top left, top right); false
  // when it is left out as invisible.
  bool addQuad(GLProgram* program, Texture2D* texture, const BlendFunc& blend, const AffineTransform& world,
               const DrawVertex (&corners)[4]);
  void addColorQuad(Size size, Color3B color, std::uint8_t opacity, const AffineTransform& world);
  void addVertices(CommandKind kind, const std::string& programName, Texture2D* texture, const DrawVertex* vertices,
                   std::size_t count, const BlendFunc& blend);
  GLProgram* programNamed(const std::string& name);

  void createBuffers();
  GLuint prepareTexture(Texture2D& texture);
  void uploadMesh(Mesh& mesh);
  void bindArrayBuffer(GLuint buffer);
  void setVertexPointers(std::size_t firstVertex);
  void setModelView(GLProgram& program, const GLMatrix4& projection, const AffineTransform& modelView);
  void execute(const Command& command, const GLMatrix4& projection);
  void collectUnused();

  // The command the next vertices of `kind` join: the last one when it can take them, else a new one.
  Command* batchFor(CommandKind kind, GLProgram* program, Texture2D* texture, const BlendFunc& blend);
  // The quad batch a quad of that box joins: the latest one of the same program, texture and blend
  // when no command drawn after it could overlap the quad, else a new one. Draws that do not
  // overlap give the same pixels in either order, so the quad may go back that far.
  Command* quadBatchFor(GLProgram* program, Texture2D* texture, const BlendFunc& blend, float minX, float minY,
                        float maxX, float maxY);
  // A new command of no vertices yet, starting at the end of vertices_.
  Command& startCommand(CommandKind kind, GLProgram* program, Texture2D* texture, const BlendFunc& blend);

  Color4B clearColor_{0, 0, 0, 255};
  std::vector<DrawVertex> vertices_;
  std::vector<Command> commands_;
  Rect visibleRect_;
  bool cullsToView_ = false;
  AffineTransform modelView_;
  FrameStats stats_;
  FrameStats building_;
  GLProgram* quadProgram_ = nullptr;
  GLProgram* colorProgram_ = nullptr;
  std::unordered_set<std::string> unknownPrograms_;

  GLuint streamBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLuint boundArrayBuffer_ = 0;
  std::unordered_map<const GLProgram*, GLMatrix4> uploadedMatrices_;
  std::unordered_map<const Texture2D*, RefPtr<Texture2D>> textures_;
  std::unordered_map<const Mesh*, RefPtr<Mesh>> meshes_;
  std::unordered_set<const Texture2D*> frameTextures_;
};

}  // namespace rp
