#pragma once

#include <array>
#include <map>

#include "host/HostApp.h"

namespace rp {

// What the host shows until the game is connected: a background whose colour moves with the frame
// number, a white square under every finger that is down, and a bar that leans with the tilt. It
// counts the input it gets for the summary, and the back key ends it. Design coordinates are view
// pixels with the origin at the bottom left.
class TestPatternApp final : public HostApp {
 public:
  static constexpr float kTouchSquareSide = 24;

  void onSurfaceSize(PixelSize size) override { size_ = size; }
  void onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) override;
  void onTilt(float x, float y, float z) override;
  void onBack() override;
  void onBackground() override { ++backgrounds_; }
  void onForeground() override { ++foregrounds_; }
  void onFrame(double dt) override;
  void render(PixelSize size) override;
  Point viewPointFromDesign(Point design) const override;
  bool isFinished() const override { return finished_; }
  nlohmann::json details() const override;

  // The clear colour of `frame` (from 1), RGB in 0 … 1.
  static std::array<float, 3> backgroundColor(int frame);

 private:
  PixelSize size_;
  int frames_ = 0;
  double seconds_ = 0;
  std::map<int, Point> fingers_;
  std::map<HostTouchPhase, int> touchCounts_;
  int tilts_ = 0;
  float tiltX_ = 0;
  int backs_ = 0;
  int backgrounds_ = 0;
  int foregrounds_ = 0;
  bool finished_ = false;
};

}  // namespace rp
