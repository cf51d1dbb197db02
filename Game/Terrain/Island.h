#pragma once

#include <array>
#include <cstdint>

#include <box2d/box2d.h>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/DrawContext.h"
#include "engine/sprites/Texture2D.h"

class Level;

// One run of terrain key points: a textured band from y = 0 up to a cosine-eased curve through the
// key points, and a static body whose polygon fixtures follow the curve. A dynamic island builds only
// the key points near the player and moves that range forward as the player advances; a static one
// builds all of them once. Every array is a fixed-size member, so a rebuild allocates nothing but the
// Box2D fixtures.
//
// Coordinates are the level's, in points. Each fixture's user data is the slope of its segment in
// hundredths of a degree (positive falling to the right, negative rising), not a fixture tag.
class Island : public rp::Node {
 public:
  static constexpr int kMaxKeyPoints = 256;
  static constexpr int kMaxHillVertices = 8192;
  static constexpr int kMaxBorderVertices = 2048;
  // Width of one curve segment, in points.
  static constexpr float kSegmentWidth = 10;
  static constexpr const char* kProgramName = "ShaderPositionTexture";
  static constexpr const char* kTooManyKeyPoints = "ERROR! too many key points!";
  static constexpr const char* kTooManyVertices = "ERROR! too many vertices!";

  // Loads the texture (createTexture); `textureName` may be null, and a file that cannot be loaded
  // leaves the island without a texture. The island's body belongs to the level's world, which
  // deletes it with the rest; the island only replaces it while the level runs.
  Island(Level* level, const char* textureName);

  virtual bool getIsDynamic() const { return isDynamic; }
  virtual void setIsDynamic(bool dynamic) { isDynamic = dynamic; }
  // The hill band as one triangle strip; nothing while no vertex is built or while the band lies
  // wholly outside the level's view window, so that islands off screen cost no draw call.
  void draw(rp::DrawContext& context) override;

  // Copies `count` key points and builds the range around the player's starting place (the window
  // width times the level's horizontal camera lead). More than kMaxKeyPoints stops with the content
  // assertion kTooManyKeyPoints.
  void Init(const rp::Point* points, int count);
  // Rebuilds when the integer part of `x` (the player's position) changed since the last call.
  void updateViewOffset(float x);
  // Chooses the key-point range for the player at `x`: a dynamic island reaches from the last key
  // point left of the screen to the first one past its right edge and only ever moves forward; a
  // static one holds every key point. Rebuilds the vertices and the body when the range changed; a
  // build of more than kMaxBorderVertices curve vertices stops with the content assertion
  // kTooManyVertices. Not to be called inside a world step.
  void calcViewWindow(float x);
  // Replaces the island's body by one built from the curve. Not to be called inside a world step.
  void createBody();
  // Loads the hill texture from `name` with linear filtering and repeating wrap modes; null or a
  // missing file leaves the island without one.
  void createTexture(const char* name);

  rp::Texture2D* getTexture() const { return texture.get(); }
  int getTextureWidth() const { return textureWidth; }
  int getTextureHeight() const { return textureHeight; }
  int getViewOffset() const { return viewOffset; }
  int getFirstKeyPoint() const { return firstKeyPoint; }
  int getLastKeyPoint() const { return lastKeyPoint; }
  int getKeyPointCount() const { return keyPointCount; }
  const rp::Point& getKeyPoint(int index) const { return keyPoints[index]; }
  int getHillVertexCount() const { return hillVertexCount; }
  const rp::DrawVertex* getHillVertices() const { return hillVertices.data(); }
  int getBorderVertexCount() const { return borderVertexCount; }
  const rp::Point* getBorderVertices() const { return borderVertices.data(); }
  b2Body* getBody() const { return body; }

  // The slope of the segment from `a` to `b` (metres, a left of b) in hundredths of a degree,
  // rounded half away from zero: positive when it falls to the right, negative when it rises.
  static int slopeAngle(const b2Vec2& a, const b2Vec2& b);

 private:
  bool isInView() const;
  void appendBorderVertex(const rp::Point& point);
  // The four corners of the band under the segment from `q0` to `q1`, in strip order.
  void appendHillQuad(const rp::Point& q0, const rp::Point& q1);

  rp::RefPtr<rp::Texture2D> texture;
  int textureWidth = 0;
  int textureHeight = 0;
  int viewOffset = 0;
  int firstKeyPoint = 0;
  int lastKeyPoint = 0;
  int previousFirst = -1;
  int previousLast = -1;
  int keyPointCount = 0;
  int hillVertexCount = 0;
  int borderVertexCount = 0;
  std::array<rp::Point, kMaxKeyPoints> keyPoints{};
  // Positions and texture coordinates together, as the renderer takes them.
  std::array<rp::DrawVertex, kMaxHillVertices> hillVertices{};
  std::array<rp::Point, kMaxBorderVertices> borderVertices{};
  Level* level = nullptr;
  b2Body* body = nullptr;
  bool isDynamic = true;
};
