#pragma once

#include "Game/Solid.h"
#include "engine/base/RefPtr.h"

namespace rp {
class Sprite;
}

// A ring the player has to pass through. The map object's rectangle is the post below the ring;
// its height in metres, rounded, must be 1, 3 or 6. Physically the hoop is a deadly post and a
// deadly bar with a kOpening-metre gap between them; visually it is an animated ring in two halves
// in the level's object layer, behind and in front of the player, scaled so that the opening in
// the images spans the gap.
class Hoop : public Solid {
 public:
  // The gap between the post and the bar, metres.
  static constexpr float kOpening = 5.0f;
  // Half the thickness of the bar, metres.
  static constexpr float kBarHalfHeight = 1.0f;
  // A post of an invalid height grows to this many metres.
  static constexpr float kInvalidHeight = 99.0f;
  static constexpr int kBackZOrder = 88;
  static constexpr int kFrontZOrder = 111;
  static constexpr float kFrameDelay = 0.2f;
  static constexpr float kRingScaleX = 0.75f;
  // Image pixels of the ring below its opening, and of the opening, without a profile.
  static constexpr int kDefaultHeightHoop = 14;
  static constexpr int kDefaultHeightOpen = 118;

  // Takes both ring halves out of the object layer.
  ~Hoop() override;

  const char* className() const override;
  // The two ring halves, from "sprites/hoop/%dfront.png" and "sprites/hoop/%dback.png"; no main
  // sprite.
  void addSprite() override;
  // The post and the bar, both solid; from now on the hoop is a death object.
  void addFixturesToBody() override;

  rp::Sprite* getFrontSprite() const { return frontSprite.get(); }
  rp::Sprite* getBackSprite() const { return backSprite.get(); }

 protected:
  // The ring half of the numbered images `format`, scaled and placed on the post.
  rp::RefPtr<rp::Sprite> ringSprite(const char* format, int z, float scaleY, float offsetY, bool random);

  rp::RefPtr<rp::Sprite> frontSprite;
  rp::RefPtr<rp::Sprite> backSprite;
};
