#pragma once

#include "Game/Runner.h"

// The player of the jumping sport: a Runner with three jump heights chosen by the height of the
// tap, no fly stroke and a slightly bouncy body.
class Jumper : public Runner {
 public:
  static constexpr float kBounce = 0.05f;

  const char* className() const override;
  // Jumpers share the runners' profile unless the app profile names one.
  const char* getProfileName() override;
  // The Runner's fixtures, a little bouncy.
  void addFixturesToBody() override;
  bool canFly() override;
  // 7.5 in the lowest third of the window, 11.25 in the middle one, 15 above.
  void doJump(float dt, float amount) override;
};
