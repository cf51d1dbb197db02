/*
 * Stands in for a real app under a host and keeps a record of what the host does to it. Input and
 * lifecycle calls become lines of text stamped with the number of frames run so far, so a call
 * before the first frame starts with "0:". Frames and renders add to number lists instead, and
 * each render clears to a colour computed from the frame count, which ties a screenshot to its
 * frame. Tests set the public result fields before a run and read the lists after it.
 */
#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "host/HostApp.h"

namespace rptest {

// A HostApp that writes down every call, as "frame:call details", and clears each frame to a colour
// of its own so that screenshots can be checked.
class RecordingHostApp final : public rp::HostApp {
 public:
  static std::string phaseName(rp::HostTouchPhase phase) {
    switch (phase) {
      case rp::HostTouchPhase::kBegan: return "began";
      case rp::HostTouchPhase::kMoved: return "moved";
      case rp::HostTouchPhase::kEnded: return "ended";
      case rp::HostTouchPhase::kCancelled: return "cancelled";
    }
    return "?";
  }

  // The red channel of the clear colour of frame `frame`.
  static int redOfFrame(int frame) { return (frame * 10) % 256; }

  void onSurfaceSize(rp::PixelSize size) override {
    size_ = size;
    record("surface " + std::to_string(size.width) + "x" + std::to_string(size.height));
  }
  void onTouches(rp::HostTouchPhase phase, const std::vector<rp::HostTouch>& touches) override {
    std::string line = phaseName(phase);
    for (const rp::HostTouch& touch : touches) {
      line += " " + std::to_string(touch.id) + "@" + number(touch.location.x) + "," + number(touch.location.y);
    }
    record(line);
  }
  void onTilt(float x, float y, float z) override { record("tilt " + number(x) + " " + number(y) + " " + number(z)); }
  void onBack() override { record("back"); }
  void onKey(rp::HostKey key) override {
    // Indexed by the key's numeric value, so the names must stay in the order of the HostKey
    // enumerators, and a new key needs a name here.
    static const char* const kNames[] = {"left", "right", "up", "down", "enter"};
    record(std::string("key ") + kNames[static_cast<int>(key)]);
  }
  void onBackground() override { record("background"); }
  void onForeground() override { record("foreground"); }
  void onFrame(double dt) override {
    ++frames_;
    frameTimes.push_back(rp::Clock::nowSeconds());
    frameSteps.push_back(dt);
    // One draw from the C library's generator per frame, so two runs from the same seed give the
    // same list.
    randoms.push_back(lrand48());
  }
  void render(rp::PixelSize) override {
    renderedFrames.push_back(frames_);
    glClearColor(static_cast<float>(redOfFrame(frames_)) / 255.0f, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Design space is the view flipped upside down and halved, so conversions show in the calls.
  rp::Point viewPointFromDesign(rp::Point design) const override {
    // With a surface 720 pixels high, the design point (240, 160) becomes (120, 640).
    return {design.x / 2, static_cast<float>(size_.height) - design.y / 2};
  }
  // Zero, the default, means that the app never ends the run itself.
  bool isFinished() const override { return finishAfter > 0 && frames_ >= finishAfter; }
  nlohmann::json details() const override { return {{"recordedFrames", frames_}}; }
  nlohmann::json outcome() const override { return outcomeToReport; }
  nlohmann::json drawing() const override { return {{"renders", renderedFrames.size()}}; }

  std::vector<std::string> calls;
  std::vector<double> frameTimes;
  std::vector<double> frameSteps;
  std::vector<long> randoms;
  // The frame each render() drew.
  std::vector<int> renderedFrames;
  int finishAfter = 0;
  nlohmann::json outcomeToReport = nlohmann::json::object();

 private:
  static std::string number(float value) {
    // std::to_string gives six decimals: "0.500000" is cut to "0.5", and "400.000000" to "400."
    // and then "400". The dot stops the loop before it can eat the zeros of the whole number.
    std::string text = std::to_string(value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
  }
  void record(const std::string& call) { calls.push_back(std::to_string(frames_) + ":" + call); }

  rp::PixelSize size_;
  int frames_ = 0;
};

}  // namespace rptest
