#pragma once

#include "Game/Runner.h"

// The player of the shooting sport. It does not run on its own: tilt walks it left and right
// (tiltFactor ramps the speed up over the tilt's first 0.1 past a 0.1 dead zone), a tap fires, an
// upward swipe jumps and a second one in the air makes the one fly stroke of that jump, and while
// a feather is active a long press rises like a jetpack, spending the feather only then. It is
// active from the first frame. Each animation state may have its own collision shape from the
// profile.
class Shooter : public Runner {
 public:
  // Tilts smaller than this do not steer; twice it walks at full speed.
  static constexpr float kTiltDeadZone = 0.1f;
  // Without steering the walk coasts down by this factor a frame, and stops below kStopSpeed.
  static constexpr float kCoastFactor = 0.95f;
  static constexpr float kStopSpeed = 0.2f;
  // The tilt a held HUD button stands for.
  static constexpr float kButtonTilt = 0.5f;

  Shooter();

  const char* className() const override;
  // Then the projectile tables, for the shots of its taps.
  void setProperties(rp::Dictionary* properties) override;
  // The Runner's box and sensors, the box as the collision set of every state, then the profile's
  // per-state shapes.
  void addFixturesToBody() override;
  // Accepts a tilt beyond the dead zone while the level runs: faces it, sets the walking share.
  void didAccelerate(float x) override;
  // Walks where the tilt points, coasts without it, stops on completion and death; stands or runs
  // with the resulting speed.
  void updateVelocity() override;
  // The feather only runs down while the jetpack is used.
  void updateFeather(float dt) override;
  // Upward swipes jump or fly, taps fire, a long press with a feather rises; the HUD's bar shows
  // the feather left and its buttons, where it has them, steer (the left one first).
  void updateTouch(float dt) override;
  // One fly stroke per jump, feather or not.
  bool canFly() override;

  float getTiltX() const { return tiltX; }
  float getTiltFactor() const { return tiltFactor; }
  int getLeftButton() const { return leftButton; }
  int getRightButton() const { return rightButton; }

 protected:
  float tiltX = 0;
  // HUD button slots that steer left and right while held.
  int leftButton = 0;
  int rightButton = 4;

 private:
  // The jetpack rose in the last update: a long press goes on, and only its start is an event.
  bool isJetpacking = false;
};
