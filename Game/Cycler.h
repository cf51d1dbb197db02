#pragma once

#include "Game/Player.h"

// The player of the cycling sport. The whole bicycle is one wheel circle with a foot sensor below
// and a side sensor in front; it rolls at no less than runSpeed and, while a finger is down, dives:
// pushed forward and hard down, it presses into the slope and gains speed downhill. Off the ground
// for more than kAirborneTime it shows the airborne (fly) animation. On the ground its sprite leans
// with the slope under the wheel, which terrain fixtures carry in their user data.
class Cycler : public Player {
 public:
  // Seconds off the ground before the airborne animation shows.
  static constexpr float kAirborneTime = 0.05f;
  // Fall speed limit, m/s.
  static constexpr float kMinVelocityY = -40.0f;

  Cycler();

  const char* className() const override;
  // The foot and right side sensors and the wheel, which is the default collision set.
  void addFixturesToBody() override;
  // The airborne animation once the rider has been off the ground long enough.
  void updateFall() override;
  // Leans the sprite with the mean slope under the foot sensor; in the air it keeps its lean.
  void updateRotation() override;
  // Every frame with a finger down; the touch is not used up.
  void updateTouch(float dt) override;
  // The start touch, else a dive; always true.
  bool handleTouch(float dt, rp::Point point) override;

  // The mean slope, degrees clockwise (falling to the right is positive), of the tile and terrain
  // fixtures the foot sensor touches; false when it touches none.
  bool groundSlope(float& degrees) const;
};
