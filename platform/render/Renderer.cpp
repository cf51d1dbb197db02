/*
 * Turns a node tree into GLES2 draw calls in two stages. The walk starts at visit, and the draw
 * helpers and each node's own draw() leave vertices in vertices_ and commands in commands_;
 * submission uploads the vertices and runs the commands in order through execute. Submission
 * empties commands_, so a list must be built anew before it can be submitted again.
 * boundArrayBuffer_ and uploadedMatrices_ mirror GL state to skip repeated calls, so they must be
 * reset wherever other code may have touched that state. The references in textures_ and meshes_
 * let collectUnused free GL objects once nobody else holds their owner.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "render/GLProgram.h"
#include "render/GLStateCache.h"
#include "render/GLTextureUploader.h"
#include "render/ShaderCache.h"

namespace rp {
namespace {

// Vertices are interleaved, so the step from one vertex's attribute to the next is a whole
// DrawVertex.
constexpr GLsizei kStride = sizeof(DrawVertex);

// The switch has no default, so a compiler that checks switches over enums can point out a factor
// added without a case. A value outside the enum ends up as GL_ONE.
GLenum glBlendFactor(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
  }
  return GL_ONE;
}

// Adding 127 before the division rounds to the nearest value instead of down: 200 at alpha 128 is
// (25600 + 127) / 255 = 100, and 255 at alpha 128 stays 128. The sum is computed as int, so it
// cannot overflow the byte.
std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

// Only the position changes; texture coordinates and colour are copied. With a = d = 2, b = c = 0,
// tx = 10 and ty = 5, the point (3, 4) becomes (16, 13).
DrawVertex transformed(const AffineTransform& t, const DrawVertex& vertex) {
  DrawVertex out = vertex;
  out.x = t.a * vertex.x + t.c * vertex.y + t.tx;
  out.y = t.b * vertex.x + t.d * vertex.y + t.ty;
  return out;
}

// The values are matched by position, so their order must follow the fields of DrawVertex. The
// sprite's colour passes through as it is, while addColorQuad premultiplies its own.
DrawVertex fromSpriteVertex(const SpriteVertex& vertex) {
  return {vertex.position.x, vertex.position.y, vertex.u,      vertex.v,
          vertex.color.r,    vertex.color.g,    vertex.color.b, vertex.color.a};
}

// projection × the affine map as a 4 × 4 matrix, both column-major.
GLMatrix4 multiply(const GLMatrix4& projection, const AffineTransform& t) {
  // Written column by column: the translation sits in elements 12 and 13, and z passes through
  // unchanged.
  const GLMatrix4 modelView{t.a, t.b, 0, 0, t.c, t.d, 0, 0, 0, 0, 1, 0, t.tx, t.ty, 0, 1};
  GLMatrix4 result{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += projection[k * 4 + row] * modelView[column * 4 + k];
      result[column * 4 + row] = sum;
    }
  }
  return result;
}

// Rounds halves away from zero, so 12.5 gives 13. A plain cast would cut 799.9996 down to 799 and
// lose a pixel of the viewport.
GLint rounded(float value) { return static_cast<GLint>(std::lround(value)); }

// Whether blending `source` (the texel times the vertex colour) over any destination leaves the
// destination as it was: the source term must vanish and the destination factor must be one.
bool leavesDestination(const BlendFunc& blend, const DrawVertex (&corners)[4]) {
  // Both flags must hold for all four corners, since colours are interpolated between them and one
  // visible corner would tint the quad. Black here means that alpha is zero too.
  bool transparent = true;
  bool black = true;
  for (const DrawVertex& corner : corners) {
    transparent = transparent && corner.a == 0;
    black = black && corner.r == 0 && corner.g == 0 && corner.b == 0 && corner.a == 0;
  }
  // With a factor of One the source vanishes only if it is all zero; with SrcAlpha, alpha 0 is
  // enough whatever the colour. So a white corner at alpha 0 is dropped under SrcAlpha and
  // OneMinusSrcAlpha, but kept under One and OneMinusSrcAlpha, where it would add light.
  const bool sourceVanishes =
      black || blend.src == BlendFactor::Zero || (transparent && blend.src == BlendFactor::SrcAlpha);
  const bool destinationKept = blend.dst == BlendFactor::One ||
                               (transparent && blend.dst == BlendFactor::OneMinusSrcAlpha) ||
                               (black && blend.dst == BlendFactor::OneMinusSrcColor);
  return sourceVanishes && destinationKept;
}

}  // namespace

// The programs come first, though the buffers do not depend on them; both steps make GL calls and
// need the context to be current.
Renderer::Renderer() {
  ShaderCache::shared().loadDefaultShaders();
  createBuffers();
}

// Releases GL objects while the maps still hold their references, so each texture and mesh is
// alive when it is told to forget its buffer or texture name. Meshes that others still hold are
// invalidated so that they do not keep a deleted name.
Renderer::~Renderer() {
  for (auto& [key, texture] : textures_) GLTextureUploader::release(*texture);
  for (auto& [key, mesh] : meshes_) {
    GLuint buffer = mesh->getBufferName();
    glDeleteBuffers(1, &buffer);
    mesh->invalidate();
  }
  if (boundArrayBuffer_ != 0) glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  const GLuint buffers[] = {streamBuffer_, indexBuffer_};
  glDeleteBuffers(2, buffers);
}

// Fills the index buffer once for the largest batch, as the indices never depend on the vertex
// data. It overwrites the stored names without deleting them, which suits rebuildAfterSurfaceLoss,
// where the old names belong to a context that is gone.
void Renderer::createBuffers() {
  std::vector<std::uint16_t> indices(kMaxQuadsPerCall * 6);
  for (std::size_t quad = 0; quad < kMaxQuadsPerCall; ++quad) {
    const auto first = static_cast<std::uint16_t>(quad * 4);
    // Two triangles from corners in strip order, sharing the edge between corners 1 and 2. Quad 1
    // gets 4, 5, 6, 6, 5, 7. The last quad, 16383, starts at 65532 and ends at 65535, the highest
    // value that 16 bits can hold.
    const std::uint16_t pattern[] = {0, 1, 2, 2, 1, 3};
    for (std::size_t i = 0; i < 6; ++i) indices[quad * 6 + i] = static_cast<std::uint16_t>(first + pattern[i]);
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glGenBuffers(1, &streamBuffer_);
  boundArrayBuffer_ = 0;
  checkGLError("renderer buffers");
}

// The viewport and projection are read after the walk, so a change that a node's draw() makes to
// the director's view still counts for this frame.
void Renderer::render(Node* root, PixelSize targetSize) {
  const Director* director = Director::shared();
  buildDrawList(root);
  submitDrawList(targetSize, director->getViewportRect(), director->getProjectionMatrix());
}

// Starts from empty vectors, which keep their capacity between frames. The two programs used for
// quads are looked up here once, not for each quad; if one is null, its quads are left out.
void Renderer::buildDrawList(Node* root) {
  vertices_.clear();
  commands_.clear();
  building_ = {};
  const Size screen = Director::shared()->getWinSize();
  // A screen without area would cull nearly everything, so culling is switched off until the size
  // is known.
  cullsToView_ = screen.width > 0 && screen.height > 0;
  visibleRect_ = {0, 0, screen.width, screen.height};
  quadProgram_ = ShaderCache::shared().programForKey(ShaderCache::kPositionTextureColor);
  colorProgram_ = ShaderCache::shared().programForKey(ShaderCache::kPositionColor);
  if (root) visit(root, AffineTransform::identity());
  modelView_ = AffineTransform::identity();
}

// Depth-first walk that carries the accumulated transform down. The loop for negative z-orders
// stops at the first child that is not negative and the second loop goes on from there, so the
// children must already be sorted by z-order.
void Renderer::visit(Node* node, const AffineTransform& parentTransform) {
  if (!node->isVisible()) return;
  const AffineTransform world = node->nodeToParentDrawTransform().concat(parentTransform);
  // The camera's shift is already part of the world transform computed above, so its change counts
  // as taken up.
  if (node->hasCamera()) node->getCamera()->setDirty(false);

  const Node::Children& children = node->getChildren();
  std::size_t next = 0;
  for (; next < children.size() && children[next]->getZOrder() < 0; ++next) visit(children[next].get(), world);

  if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
    drawSprite(*sprite, world);
  } else if (const auto* layer = dynamic_cast<const LayerColor*>(node)) {
    drawLayerColor(*layer, world);
  } else if (const auto* transition = dynamic_cast<const TransitionFade*>(node)) {
    drawTransition(*transition, world);
  }
  // Set right before draw(), because visiting the children and a transition's scenes has
  // overwritten modelView_ with their own transforms.
  modelView_ = world;
  node->draw(*this);

  for (; next < children.size(); ++next) visit(children[next].get(), world);
}

// The corners are passed in the strip order that the index pattern expects. The sprite is counted
// only if addQuad kept it.
void Renderer::drawSprite(const Sprite& sprite, const AffineTransform& world) {
  Texture2D* texture = sprite.getTexture();
  if (!texture || !quadProgram_) return;
  const SpriteQuad& quad = sprite.getQuad();
  const DrawVertex corners[4] = {fromSpriteVertex(quad.bottomLeft), fromSpriteVertex(quad.bottomRight),
                                 fromSpriteVertex(quad.topLeft), fromSpriteVertex(quad.topRight)};
  if (addQuad(quadProgram_, texture, sprite.getBlendFunc(), world, corners)) ++building_.spritesDrawn;
}

Rect Renderer::getVisibleRect() const { return cullsToView_ ? visibleRect_ : DrawContext::getVisibleRect(); }

void Renderer::drawLayerColor(const LayerColor& layer, const AffineTransform& world) {
  addColorQuad(layer.getContentSize(), layer.getDisplayedColor(), layer.getDisplayedOpacity(), world);
}

// The order gives the layering: outgoing scene, incoming scene, then the overlay above both. The
// scenes are walked with the transition's transform as their parent.
void Renderer::drawTransition(const TransitionFade& transition, const AffineTransform& world) {
  if (Scene* out = transition.getOutScene()) visit(out, world);
  visit(transition.getInScene(), world);
  addColorQuad(transition.getContentSize(), transition.getOverlayColor(), transition.getOverlayOpacity(), world);
}

// Premultiplies the colour on the CPU to match the blend function used below. At opacity 0 all
// channels of all corners become 0, which is the black case of leavesDestination.
void Renderer::addColorQuad(Size size, Color3B color, std::uint8_t opacity, const AffineTransform& world) {
  if (!colorProgram_) return;
  const std::uint8_t r = premultiplied(color.r, opacity);
  const std::uint8_t g = premultiplied(color.g, opacity);
  const std::uint8_t b = premultiplied(color.b, opacity);
  const DrawVertex corners[4] = {{0, 0, 0, 0, r, g, b, opacity},
                                 {size.width, 0, 0, 0, r, g, b, opacity},
                                 {0, size.height, 0, 0, r, g, b, opacity},
                                 {size.width, size.height, 0, 0, r, g, b, opacity}};
  addQuad(colorProgram_, nullptr, BlendFunc::kAlphaPremultiplied, world, corners);
}

// Places the corners in design coordinates, drops the quad if it cannot show, and otherwise adds
// it to a batch that may lie before the end of the list. Whatever follows that batch has to be
// moved along, so vertices and commands must be changed together here.
bool Renderer::addQuad(GLProgram* program, Texture2D* texture, const BlendFunc& blend, const AffineTransform& world,
                       const DrawVertex (&corners)[4]) {
  if (leavesDestination(blend, corners)) return false;
  DrawVertex placed[4];
  float minX = 0;
  float maxX = 0;
  float minY = 0;
  float maxY = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    placed[i] = transformed(world, corners[i]);
    minX = i == 0 ? placed[i].x : std::min(minX, placed[i].x);
    maxX = i == 0 ? placed[i].x : std::max(maxX, placed[i].x);
    minY = i == 0 ? placed[i].y : std::min(minY, placed[i].y);
    maxY = i == 0 ? placed[i].y : std::max(maxY, placed[i].y);
  }
  // Compares the box around the placed corners, so a rotated quad may be kept although it misses
  // the screen. A box that just touches the edge is kept.
  if (cullsToView_ && (maxX < visibleRect_.getMinX() || minX > visibleRect_.getMaxX() ||
                       maxY < visibleRect_.getMinY() || minY > visibleRect_.getMaxY())) {
    return false;
  }
  // The pointer goes into commands_ and holds until the next command is added, so it is not kept
  // past this call.
  Command* batch = quadBatchFor(program, texture, blend, minX, minY, maxX, maxY);
  const std::size_t end = batch->firstVertex + batch->vertexCount;
  // Goes in at the end of the batch, since a batch must stay one unbroken run of vertices. If the
  // batch holds vertices 0 to 7 and the next command starts at 8, the new corners take 8 to 11 and
  // the next command moves to 12.
  vertices_.insert(vertices_.begin() + static_cast<std::ptrdiff_t>(end), placed, placed + 4);
  batch->vertexCount += 4;
  // The first quad sets the box instead of widening it. Widening the initial zeros would stretch a
  // quad at x 100 to 150 into a box from 0 to 150, which would block later quads from passing it.
  if (batch->vertexCount == 4) {
    batch->minX = minX;
    batch->minY = minY;
    batch->maxX = maxX;
    batch->maxY = maxY;
  } else {
    batch->minX = std::min(batch->minX, minX);
    batch->minY = std::min(batch->minY, minY);
    batch->maxX = std::max(batch->maxX, maxX);
    batch->maxY = std::max(batch->maxY, maxY);
  }
  for (Command* later = batch + 1; later != commands_.data() + commands_.size(); ++later) later->firstVertex += 4;
  return true;
}

// Searches backwards from the newest command. A match is tested before the overlap, because
// joining a batch puts the quad after everything in that batch, so overlapping it is harmless.
Renderer::Command* Renderer::quadBatchFor(GLProgram* program, Texture2D* texture, const BlendFunc& blend, float minX,
                                          float minY, float maxX, float maxY) {
  // Far enough for the few textures a level interleaves, near enough to keep a frame's work linear.
  constexpr std::size_t kLookBack = 8;
  for (std::size_t i = commands_.size(), looked = 0; i-- > 0 && looked < kLookBack; ++looked) {
    Command& command = commands_[i];
    if (command.kind == CommandKind::kQuads && command.program == program && command.texture.get() == texture &&
        command.blend == blend && command.vertexCount < kMaxQuadsPerCall * 4) {
      return &command;
    }
    // Boxes that only share an edge count as apart, as they have no area in common. Strips,
    // triangles and meshes carry no box, so they always end the search.
    const bool apart = command.kind == CommandKind::kQuads && command.vertexCount > 0 &&
                       (maxX <= command.minX || minX >= command.maxX || maxY <= command.minY || minY >= command.maxY);
    if (!apart) break;
  }
  return &startCommand(CommandKind::kQuads, program, texture, blend);
}

// Looks at the last command alone: without a box there is no telling whether the vertices could be
// moved past anything older.
Renderer::Command* Renderer::batchFor(CommandKind kind, GLProgram* program, Texture2D* texture,
                                      const BlendFunc& blend) {
  Command* last = commands_.empty() ? nullptr : &commands_.back();
  if (last && last->kind == kind && last->program == program && last->texture.get() == texture &&
      last->blend == blend && !(kind == CommandKind::kQuads && last->vertexCount >= kMaxQuadsPerCall * 4)) {
    return last;
  }
  return &startCommand(kind, program, texture, blend);
}

// Records the current end of vertices_ as the start, so it must run before the command's vertices
// are appended. Adding a command may move the others, which makes earlier pointers into commands_
// invalid.
Renderer::Command& Renderer::startCommand(CommandKind kind, GLProgram* program, Texture2D* texture,
                                          const BlendFunc& blend) {
  Command command;
  command.kind = kind;
  command.program = program;
  command.texture = texture;
  command.blend = blend;
  command.firstVertex = vertices_.size();
  commands_.push_back(std::move(command));
  return commands_.back();
}

GLProgram* Renderer::programNamed(const std::string& name) {
  GLProgram* program = ShaderCache::shared().programForKey(name);
  // The insert succeeds only the first time a name is missing, so a program missing in every frame
  // is logged once.
  if (!program && unknownPrograms_.insert(name).second) {
    log("renderer: no shader program \"%s\"; what is drawn with it is left out", name.c_str());
  }
  return program;
}

// Always starts a command of its own, since two strips run together would be joined by stray
// triangles. The vertices stay in the node's space and the transform is stored with the command
// for the GPU to apply.
void Renderer::addVertices(CommandKind kind, const std::string& programName, Texture2D* texture,
                           const DrawVertex* vertices, std::size_t count, const BlendFunc& blend) {
  if (!vertices || count == 0) return;
  GLProgram* program = programNamed(programName);
  if (!program) return;
  Command& command = startCommand(kind, program, texture, blend);
  command.vertexCount = count;
  command.modelView = modelView_;
  vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void Renderer::drawTriangleStrip(const std::string& programName, Texture2D* texture, const DrawVertex* vertices,
                                 std::size_t count, const BlendFunc& blend) {
  addVertices(CommandKind::kTriangleStrip, programName, texture, vertices, count, blend);
}

// Several calls may end up in one run of GL_TRIANGLES, so count must be a multiple of three; a
// leftover vertex would shift the triangles of the next call.
void Renderer::drawTriangles(const std::string& programName, Texture2D* texture, const DrawVertex* vertices,
                             std::size_t count, const BlendFunc& blend) {
  if (!vertices || count == 0) return;
  GLProgram* program = programNamed(programName);
  if (!program) return;
  // In design coordinates, as quads are, so that the triangles of nodes placed apart (tile layers
  // sharing a tileset) join one call.
  Command* batch = batchFor(CommandKind::kTriangles, program, texture, blend);
  for (std::size_t i = 0; i < count; ++i) vertices_.push_back(transformed(modelView_, vertices[i]));
  batch->vertexCount += count;
}

// Copies no vertices: the command holds a reference to the mesh, and execute reads its data at
// submission. Changes made between the walk and the submission are therefore drawn too.
void Renderer::drawMesh(Mesh& mesh) {
  if (mesh.vertices().empty()) return;
  GLProgram* program = programNamed(mesh.getProgramName());
  if (!program) return;
  Command command;
  command.kind = CommandKind::kMesh;
  command.program = program;
  command.texture = mesh.getTexture();
  command.blend = mesh.getBlendFunc();
  command.vertexCount = mesh.vertices().size();
  command.mesh = &mesh;
  command.modelView = modelView_;
  commands_.push_back(std::move(command));
}

void Renderer::submitDrawList(PixelSize targetSize, const Rect& viewport, const GLMatrix4& projection) {
  GLStateCache& state = GLStateCache::shared();
  // A scissor rectangle left on would confine the clear below to part of the target. The area
  // outside the director's viewport keeps the clear colour.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, targetSize.width, targetSize.height);
  glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glViewport(rounded(viewport.getMinX()), rounded(viewport.getMinY()), rounded(viewport.size.width),
             rounded(viewport.size.height));

  // The walk counts into building_, so the getters keep giving the previous frame's numbers until
  // this point; execute then adds the draw calls.
  stats_ = building_;
  stats_.vertices = vertices_.size();
  uploadedMatrices_.clear();
  frameTextures_.clear();
  // Other drawing code may have bound buffers of its own since the last frame.
  boundArrayBuffer_ = 0;
  // Called directly, because bindArrayBuffer would find 0 already recorded and skip the call.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (!vertices_.empty()) {
    bindArrayBuffer(streamBuffer_);
    // A fresh store each frame lets the driver keep drawing from last frame's while this one fills.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(DrawVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  for (const Command& command : commands_) execute(command, projection);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  bindArrayBuffer(0);
  state.enableVertexAttribs(GLStateCache::kVertexAttribFlagNone);
  stats_.distinctTextures = static_cast<int>(frameTextures_.size());
  // The commands hold references to their textures and meshes, so they must go before
  // collectUnused looks at the reference counts.
  commands_.clear();
  collectUnused();
  checkGLError("renderer frame");
}

// Sets up all the state a command needs, then draws it. The buffer has to be bound before
// setVertexPointers, because glVertexAttribPointer ties the attributes to the array buffer bound
// at that moment.
void Renderer::execute(const Command& command, const GLMatrix4& projection) {
  GLStateCache& state = GLStateCache::shared();
  GLuint texture = 0;
  if (command.texture) {
    texture = prepareTexture(*command.texture);
    frameTextures_.insert(command.texture.get());
  }
  GLProgram& program = *command.program;
  program.use();
  setModelView(program, projection, command.modelView);
  state.blendFunc(glBlendFactor(command.blend.src), glBlendFactor(command.blend.dst));
  state.bindTexture2D(texture);
  state.enableVertexAttribs(program.vertexAttribFlags());

  switch (command.kind) {
    case CommandKind::kQuads:
      bindArrayBuffer(streamBuffer_);
      setVertexPointers(command.firstVertex);
      // Four vertices need six indices, so 12 vertices draw 18. The indices start at 0 for every
      // batch, as the vertex pointers have been moved to its first vertex; this keeps them within
      // 16 bits however long the frame's buffer is.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.vertexCount / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
      break;
    case CommandKind::kTriangles:
    case CommandKind::kTriangleStrip:
      bindArrayBuffer(streamBuffer_);
      setVertexPointers(command.firstVertex);
      glDrawArrays(command.kind == CommandKind::kTriangles ? GL_TRIANGLES : GL_TRIANGLE_STRIP, 0,
                   static_cast<GLsizei>(command.vertexCount));
      break;
    case CommandKind::kMesh:
      uploadMesh(*command.mesh);
      setVertexPointers(0);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(command.mesh->vertices().size()));
      break;
  }
  ++stats_.drawCalls;
}

// Uploads the matrix only if the program did not get the same one earlier in this frame. The
// program must already be in use, since GLES2 sets uniforms on the current program.
void Renderer::setModelView(GLProgram& program, const GLMatrix4& projection, const AffineTransform& modelView) {
  const GLMatrix4 matrix =
      modelView == AffineTransform::identity() ? projection : multiply(projection, modelView);
  auto [found, inserted] = uploadedMatrices_.try_emplace(&program, matrix);
  if (!inserted && found->second == matrix) return;
  found->second = matrix;
  program.setMVPMatrix(matrix);
}

void Renderer::bindArrayBuffer(GLuint buffer) {
  if (buffer == boundArrayBuffer_) return;
  boundArrayBuffer_ = buffer;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

// The base is not an address but a byte offset into the bound buffer. Only x and y are supplied;
// GL fills in z = 0 and w = 1. The colour bytes are normalised, so 255 reaches the shader as 1.0.
void Renderer::setVertexPointers(std::size_t firstVertex) {
  const auto* base = reinterpret_cast<const char*>(firstVertex * sizeof(DrawVertex));
  glVertexAttribPointer(GLProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, kStride,
                        base + offsetof(DrawVertex, x));
  glVertexAttribPointer(GLProgram::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, kStride,
                        base + offsetof(DrawVertex, u));
  glVertexAttribPointer(GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        base + offsetof(DrawVertex, r));
}

// Takes a reference on first use, which keeps the texture alive until collectUnused has released
// its GL object.
GLuint Renderer::prepareTexture(Texture2D& texture) {
  if (!textures_.contains(&texture)) textures_.emplace(&texture, &texture);
  return GLTextureUploader::prepare(texture);
}

void Renderer::uploadMesh(Mesh& mesh) {
  if (!meshes_.contains(&mesh)) meshes_.emplace(&mesh, &mesh);
  const std::vector<DrawVertex>& vertices = mesh.vertices();
  GLuint buffer = mesh.getBufferName();
  if (buffer == 0) glGenBuffers(1, &buffer);
  bindArrayBuffer(buffer);
  // Asks the mesh, not the local variable, which already holds a fresh name if there was none. A
  // new buffer or a changed vertex count needs a full store, as glBufferSubData can neither create
  // nor resize one.
  if (mesh.getBufferName() == 0 || mesh.getBufferVertexCount() != vertices.size() || mesh.isAllDirty()) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DrawVertex)), vertices.data(),
                 GL_STATIC_DRAW);
  } else {
    for (const Mesh::Range& range : mesh.getDirtyRanges()) {
      // Stopping here takes the ranges to be in ascending order. It also keeps the subtraction
      // below from wrapping: with 10 vertices, a range of 5 from 8 is cut to 2.
      if (range.first >= vertices.size()) break;
      const std::size_t count = std::min(range.count, vertices.size() - range.first);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(range.first * sizeof(DrawVertex)),
                      static_cast<GLsizeiptr>(count * sizeof(DrawVertex)), vertices.data() + range.first);
    }
  }
  mesh.markUploaded(buffer, vertices.size());
}

void Renderer::collectUnused() {
  // Only the renderer's reference is left: nothing can draw these again.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second->retainCount() > 1) {
      ++it;
      continue;
    }
    GLuint buffer = it->second->getBufferName();
    // GL drops the binding of a deleted buffer, so the recorded name must go too; a later buffer
    // given the same name would otherwise seem to be bound already.
    if (buffer == boundArrayBuffer_) bindArrayBuffer(0);
    glDeleteBuffers(1, &buffer);
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->retainCount() > 1) {
      ++it;
      continue;
    }
    // Must come before the erase, which drops the last reference and destroys the texture.
    GLTextureUploader::release(*it->second);
    it = textures_.erase(it);
  }
}

// The order matters: cached state of the lost context is forgotten first, then programs and
// buffers are made anew, and textures and meshes follow. Nothing is deleted, since the old names
// mean nothing in the new context and could match new objects there.
void Renderer::rebuildAfterSurfaceLoss() {
  GLStateCache::shared().invalidate();
  ShaderCache::shared().reloadDefaultShaders();
  resetDefaultGLState();
  uploadedMatrices_.clear();
  createBuffers();

  TextureCache::shared().reloadAllTextures();
  for (auto& [key, texture] : textures_) {
    texture->invalidate();
    // The cache has reported what it could not read again; any other texture without its pixels
    // reads them when it is next drawn.
    if (texture->hasImage()) GLTextureUploader::prepare(*texture);
  }
  for (auto& [key, mesh] : meshes_) {
    mesh->invalidate();
    // The mesh is already in meshes_, so uploadMesh inserts nothing and this loop over the map
    // stays valid.
    uploadMesh(*mesh);
  }
  bindArrayBuffer(0);
  checkGLError("renderer rebuild");
}

}  // namespace rp
