#include "Game/Block.h"

#include <cstdlib>

#include "Game/CollisionCategories.h"
#include "Game/LevelLayer.h"
#include "engine/sprites/Sprite.h"

namespace {

constexpr const char* kBlockImage = "sprites/iceBlock.png";
// The lowest block's centre, in units above the bottom edge.
constexpr int kLowestRow = 4;
constexpr float kHalfSize = 1.0f;

}  // namespace

void Block::addSprite() {
  // Fewer than one height would leave nothing to draw from; the lowest row stands then.
  row = kLowestRow + (sOpening > 0 ? static_cast<int>(lrand48() % sOpening) : 0);
  sprite = rp::Sprite::create(kBlockImage);
  if (!sprite) return;
  sprite->setPosition(0, static_cast<float>(row * sUnitSize));
  addChild(sprite);
  if (LevelLayer::kIsDoubleSize) sprite->setScale(2.0f);
}

void Block::addFixturesToBody() {
  const b2Vec2 centre(0, static_cast<float>(row));
  b2Fixture* fixture = addRectangularFixtureToBody(kHalfSize, kHalfSize, &centre);
  fixture->GetUserData().pointer = kFixtureTagSolid;
}

void Block::onScore() {}
