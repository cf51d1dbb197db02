#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "host/HostApp.h"

namespace rp {

// Hands everything to the app it wraps and writes the input on the way as an input script (the
// format of InputScript): touches in design points, tilt and the back key, each under the number
// of the frame it came before (frames count from 1, as headless runs count them). A headless run
// with the script as --input, the same level and the same seed then plays the same game, provided
// the frames were 1/60 s each, as the window host makes them while it records. Going to the
// background is not written: the touches cancelled on the way are.
class InputRecorder final : public HostApp {
 public:
  // Opens `path` for writing and starts it with `header` as a comment (one line, without '#').
  // Throws std::runtime_error when the file cannot be written.
  InputRecorder(HostApp& app, const std::string& path, const std::string& header);
  // The file is flushed and closed.
  ~InputRecorder() override;

  void onSurfaceSize(PixelSize size) override;
  void onSurfaceDestroyed() override;
  void onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) override;
  void onTilt(float x, float y, float z) override;
  void onBack() override;
  void onBackground() override;
  void onForeground() override;
  void onFrame(double dt) override;
  void render(PixelSize size) override;
  Point viewPointFromDesign(Point design) const override;
  bool isFinished() const override;
  nlohmann::json details() const override;
  nlohmann::json outcome() const override;

  // The frame the next input belongs to.
  int getFrame() const { return frame_; }
  // The design point of a view pixel: the inverse of the app's viewPointFromDesign, which maps
  // each axis on its own, linearly.
  Point designPointFromView(Point view) const;

 private:
  void check();

  HostApp& app_;
  std::string path_;
  std::ofstream out_;
  int frame_ = 1;
};

}  // namespace rp
