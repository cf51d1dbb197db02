#include "Game/Terrain/Island.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Game/GameEngine.h"
#include "Game/Level.h"
#include "Game/Terrain/Terrain.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "kit/KITSupport.h"

namespace {

// Below this distance in metres two curve vertices are the same point: the end of one key segment
// and the start of the next.
constexpr float kSamePoint = 0.0001f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kPieceDepth = 1;

}  // namespace

Island::Island(Level* owner, const char* textureName) : level(owner) { createTexture(textureName); }

void Island::draw(rp::DrawContext& context) {
  if (hillVertexCount == 0 || !isInView()) return;
  context.drawTriangleStrip(kProgramName, texture.get(), hillVertices.data(), static_cast<std::size_t>(hillVertexCount),
                            rp::BlendFunc::kAlphaPremultiplied);
}

bool Island::isInView() const {
  rp::Point min;
  rp::Point max;
  level->getViewWindow(min, max);
  // A level that has not placed its view yet shows every band.
  if (min == max) return true;
  const float left = hillVertices.front().x;
  const float right = hillVertices[static_cast<std::size_t>(hillVertexCount - 1)].x;
  return right >= min.x && left <= max.x;
}

void Island::Init(const rp::Point* points, int count) {
  contentAssert(count <= kMaxKeyPoints, kTooManyKeyPoints);
  keyPointCount = count;
  std::copy(points, points + count, keyPoints.begin());
  updateViewOffset(rp::Director::shared()->getWinSize().width * level->getPlayerOffset().x);
}

void Island::updateViewOffset(float x) {
  const int offset = static_cast<int>(x);
  if (offset == viewOffset) return;
  viewOffset = offset;
  calcViewWindow(static_cast<float>(offset));
}

void Island::calcViewWindow(float x) {
  if (isDynamic) {
    const float window = rp::Director::shared()->getWinSize().width;
    const float lead = level->getPlayerOffset().x;
    while (firstKeyPoint < keyPointCount - 1 && keyPoints[firstKeyPoint + 1].x < x - lead * window) ++firstKeyPoint;
    while (lastKeyPoint < keyPointCount - 1 && keyPoints[lastKeyPoint].x < x + (lead + 1) * window) ++lastKeyPoint;
  } else {
    firstKeyPoint = 0;
    lastKeyPoint = keyPointCount - 1;
  }
  if (firstKeyPoint == previousFirst && lastKeyPoint == previousLast) return;

  hillVertexCount = 0;
  borderVertexCount = 0;
  rp::Point p0 = keyPoints[firstKeyPoint];
  for (int k = firstKeyPoint + 1; k <= lastKeyPoint; ++k) {
    const rp::Point p1 = keyPoints[k];
    appendBorderVertex(p0);
    const int segments = static_cast<int>(std::floor((p1.x - p0.x) / kSegmentWidth));
    // A gap narrower than one segment contributes only its start point.
    if (segments > 0) {
      const float dx = (p1.x - p0.x) / static_cast<float>(segments);
      const double da = std::numbers::pi / segments;
      const float mid = (p0.y + p1.y) / 2;
      const float amp = (p0.y - p1.y) / 2;
      rp::Point q0 = p0;
      for (int j = 1; j <= segments; ++j) {
        const rp::Point q1(p0.x + static_cast<float>(j) * dx, mid + amp * static_cast<float>(std::cos(j * da)));
        appendBorderVertex(q1);
        appendHillQuad(q0, q1);
        q0 = q1;
      }
    }
    p0 = p1;
  }
  previousFirst = firstKeyPoint;
  previousLast = lastKeyPoint;
  createBody();
}

void Island::appendBorderVertex(const rp::Point& point) {
  contentAssert(borderVertexCount < kMaxBorderVertices, kTooManyVertices);
  borderVertices[static_cast<std::size_t>(borderVertexCount++)] = point;
}

void Island::appendHillQuad(const rp::Point& q0, const rp::Point& q1) {
  contentAssert(hillVertexCount + 4 <= kMaxHillVertices, kTooManyVertices);
  // Without a texture the coordinates sample nothing; a unit size keeps them finite.
  const float width = static_cast<float>(std::max(textureWidth, 1));
  const float height = static_cast<float>(std::max(textureHeight, 1));
  // The band reaches down to y = 0 and the texture hangs from the curve, one texel per point.
  const rp::DrawVertex corners[] = {{q0.x, 0, q0.x / width, q0.y / height},
                                    {q1.x, 0, q1.x / width, q1.y / height},
                                    {q0.x, q0.y, q0.x / width, 0},
                                    {q1.x, q1.y, q1.x / width, 0}};
  for (const rp::DrawVertex& corner : corners) hillVertices[static_cast<std::size_t>(hillVertexCount++)] = corner;
}

void Island::createBody() {
  b2World* world = level->getWorld();
  if (body) world->DestroyBody(body);
  const b2BodyDef definition;
  body = world->CreateBody(&definition);
  const float pixelsPerMeter = GameEngine::getPixelsPerMeter();
  for (int i = 0; i + 1 < borderVertexCount; ++i) {
    const rp::Point& from = borderVertices[static_cast<std::size_t>(i)];
    const rp::Point& to = borderVertices[static_cast<std::size_t>(i + 1)];
    const b2Vec2 a(from.x / pixelsPerMeter, from.y / pixelsPerMeter);
    const b2Vec2 b(to.x / pixelsPerMeter, to.y / pixelsPerMeter);
    if (std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint) continue;
    // Key points stacked in one column give a vertical piece, which has no area for Box2D to
    // work with; the pieces on either side still close the curve.
    if (std::fabs(a.x - b.x) < b2_linearSlop) continue;
    // The first piece reaches down to the bottom of the world and closes the island's left end.
    const b2Vec2 belowA(a.x, i == 0 ? 0 : a.y - kPieceDepth);
    const b2Vec2 belowB(b.x, b.y - kPieceDepth);
    const b2Vec2 corners[] = {b, a, belowA, belowB};
    b2PolygonShape shape;
    shape.Set(corners, 4);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 0;
    fixture.friction = Terrain::getFriction();
    fixture.userData.pointer = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(slopeAngle(a, b)));
    body->CreateFixture(&fixture);
  }
}

int Island::slopeAngle(const b2Vec2& a, const b2Vec2& b) {
  b2Vec2 direction = b - a;
  direction.Normalize();
  // The angle between the segment's normal (-n.y, n.x) and straight up; rounding may carry the
  // cosine a hair past 1.
  const float cosine = std::clamp(b2Dot(b2Vec2(-direction.y, direction.x), b2Vec2(0, 1)), -1.0f, 1.0f);
  float angle = std::acos(cosine) * kDegreesPerRadian;
  if (b.y > a.y) angle = -angle;
  return static_cast<int>(std::lround(angle * 100));
}

void Island::createTexture(const char* name) {
  if (!name) return;
  rp::Sprite* sprite = rp::Sprite::create(name);
  if (!sprite || !sprite->getTexture()) return;
  texture = sprite->getTexture();
  textureWidth = texture->getPixelsWide();
  textureHeight = texture->getPixelsHigh();
  texture->setTexParameters({rp::TexFilter::Linear, rp::TexFilter::Linear, rp::TexWrap::Repeat, rp::TexWrap::Repeat});
}
