#pragma once

#include "Game/Flier.h"

// The player of the piloting sport: a flying machine without gravity, steered by the touch
// joystick, optionally pitching with its body, held at a fixed forward speed (runSpeed up to
// maxRunSpeed, both set by the profile's "runSpeed"), firing a shot on every tap. It keeps the
// flier's class name, and so the flier's profile unless the app profile names one, and it keeps
// flying after a successful end of the level.
class Pilot : public Flier {
 public:
  static constexpr float kMaxRunSpeed = 8.0f;
  // Steepest pitch, degrees either way.
  static constexpr float kMaxPitch = 45.0f;
  static constexpr float kDamping = 0.8f;
  // Joystick offsets up to this many points up or down give no vertical force.
  static constexpr float kDeadZone = 5.0f;
  // Fastest spin, radians per second.
  static constexpr float kMaxSpin = 2.0f;
  // Where shots start, relative to the pilot's node.
  static constexpr float kFireOffsetX = -130.0f;
  // A dead pilot with "fallWhenDead" sinks at least this fast, m/s.
  static constexpr float kWreckSinkSpeed = -4.0f;

  Pilot();

  // Then the projectile tables, for the shots of its taps.
  void setProperties(rp::Dictionary* properties) override;
  // Always (-130, 0), whatever the fraction.
  rp::Point calcFireOffset(rp::Point fraction) override;
  // A damped bullet body that may rotate when the profile's "doPitch" says so.
  void addBodyToWorld(b2World* world) override;
  // The flier's fixtures without friction, the mass from their area (and so an inertia to pitch).
  void addFixturesToBody() override;
  // The forward speed between runSpeed and maxRunSpeed, the vertical clamp, the pitch limit; a
  // dead pilot with "fallWhenDead" only sinks.
  void updateVelocity() override;
  // The first tap or joystick touch starts the engine; later taps fire; the joystick steers and
  // pitches, and without it the nose comes back to level.
  void updateTouch(float dt) override;
};
