#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/AffineTransform.h"
#include "engine/sprites/BlendFunc.h"

namespace rp {

class Mesh;
class Texture2D;

// One vertex of what a node draws itself: a position in the node's own space, texture coordinates
// (0 … 1 across the image, v = 0 at its top row; values beyond 1 repeat when the texture's wrap mode
// asks for it) and a colour that multiplies the texel. With premultiplied textures and the default
// blending the colour must be premultiplied too: (r·a, g·a, b·a, a).
struct DrawVertex {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  constexpr bool operator==(const DrawVertex&) const = default;
};

// What a node's draw(DrawContext&) draws with; the renderer implements it, so game code draws
// without GL. Programs are named as the renderer's shader cache holds them ("ShaderPositionTexture"
// samples the texture alone, "ShaderPositionTextureColor" multiplies it by the vertex colour,
// "ShaderPositionColor" takes the vertex colour alone); each uses the parts of DrawVertex it reads.
//
// Everything drawn here lands in the frame in the order of the calls, between what the renderer drew
// before the node and what it draws after it. The vertices are read during the call and not kept.
// An unknown program name is logged and draws nothing; a null texture samples as opaque black.
class DrawContext {
 public:
  DrawContext() = default;
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;
  virtual ~DrawContext() = default;

  // The node being drawn to the design screen: its world transform, camera shifts included.
  virtual const AffineTransform& getModelViewTransform() const = 0;
  // The part of the design screen that shows, so that a node may leave out what falls outside it;
  // by default a rectangle larger than any screen.
  virtual Rect getVisibleRect() const;

  virtual void drawTriangleStrip(const std::string& programName, Texture2D* texture, const DrawVertex* vertices,
                                 std::size_t count, const BlendFunc& blend) = 0;
  // Consecutive calls with the same program, texture and blending may be drawn as one.
  virtual void drawTriangles(const std::string& programName, Texture2D* texture, const DrawVertex* vertices,
                             std::size_t count, const BlendFunc& blend) = 0;
  // A mesh kept by the renderer between frames (Mesh says how its changes reach the GPU), with its
  // own texture, program and blending.
  virtual void drawMesh(Mesh& mesh) = 0;
};

}  // namespace rp
