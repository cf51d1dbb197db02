/*
 * Builds a hoop as two separate things that must agree: animated ring halves and solid fixtures.
 * Both start from the map rectangle's height and kOpening, so the picture's opening lies over the
 * physical gap. Sprites are measured in points, fixtures in metres.
 */
#include "Game/Hoop.h"

#include <cmath>

#include "Game/CollisionCategories.h"
#include "Game/GameEngine.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "kit/KITProfile.h"

Hoop::~Hoop() {
  // The parent node holds the halves as well, so dropping the RefPtrs alone would leave them on
  // screen.
  if (frontSprite) frontSprite->removeFromParentAndCleanup(true);
  if (backSprite) backSprite->removeFromParentAndCleanup(true);
}

const char* Hoop::className() const { return "Hoop"; }

rp::RefPtr<rp::Sprite> Hoop::ringSprite(const char* format, int z, float scaleY, float offsetY, bool random) {
  rp::RefPtr<rp::Sprite> ring(createAnimatedSprite(format, kFrameDelay, z, true, random));
  if (!ring) return ring;
  ring->setScale(kRingScaleX, scaleY);
  ring->setAnchorPoint(rp::Point(0.5f, 0));
  ring->setPosition(ring->getPositionX(), ring->getPositionY() + offsetY);
  return ring;
}

void Hoop::addSprite() {
  int heightHoop = kDefaultHeightHoop;
  int heightOpen = kDefaultHeightOpen;
  bool random = true;
  if (profile) {
    heightHoop = static_cast<int>(getProfileFloat("heightHoop"));
    heightOpen = static_cast<int>(getProfileFloat("heightOpen"));
    profile->getAttribute("random", &random);
    // An opening of no height would scale the ring without bound.
    if (heightOpen <= 0) heightOpen = kDefaultHeightOpen;
  }
  // At 32 points per metre the gap is 160 points, so an opening of 118 pixels gives a scale of
  // 1.356. The 14 pixels below it then take 19 points, and offsetY lowers the ring by that much
  // from the post's top.
  const float scaleY = GameEngine::getPixelsPerMeter() * kOpening / static_cast<float>(heightOpen);
  const float offsetY = height / 2 - static_cast<float>(heightHoop) * scaleY;
  frontSprite = ringSprite("sprites/hoop/%dfront.png", kFrontZOrder, scaleY, offsetY, random);
  backSprite = ringSprite("sprites/hoop/%dback.png", kBackZOrder, scaleY, offsetY, random);
}

void Hoop::addFixturesToBody() {
  const float ppm = GameEngine::getPixelsPerMeter();
  const long metres = std::lround(height / ppm);
  if (metres != 1 && metres != 3 && metres != 6) {
    rp::log("ERROR!! Hoop at x=%.f has invalid height!!", body->GetPosition().x);
    height = ppm * kInvalidHeight;
  }
  const float hw = width / ppm / 2;
  const float hh = height / ppm / 2;
  addRectangularFixtureToBody(hw, hh)->GetUserData().pointer = kFixtureTagSolid;
  // Measured from the post's centre. A 3 metre post has hh 1.5, so the bar's centre is at 7.5 and
  // its underside at 6.5, which is 5 above the post's top.
  const b2Vec2 barCentre(0, hh + kOpening + kBarHalfHeight);
  addRectangularFixtureToBody(hw, kBarHalfHeight, &barCentre)->GetUserData().pointer = kFixtureTagSolid;
  isDeath = true;
}
