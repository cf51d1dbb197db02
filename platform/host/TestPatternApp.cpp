/*
 * Draws a simple picture from the input it receives and keeps counts of that input. The on…
 * methods only update fields; render() reads them to build one list of coloured triangles and
 * draws it in a single call, and details() reports the totals as JSON. onFrame advances the frame
 * number that picks the background colour.
 */
#include "host/TestPatternApp.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <vector>

#include "render/GLHelpers.h"
#include "render/GLProgram.h"
#include "render/GLStateCache.h"
#include "render/ShaderCache.h"

namespace rp {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Appends two triangles covering the rectangle, each vertex x, y, then RGBA.
void addRectangle(std::vector<float>& vertices, float left, float bottom, float right, float top,
                  const std::array<float, 4>& color) {
  // The two triangles share the diagonal from bottom right to top left; those two corners appear
  // twice because the vertices are drawn without an index list.
  const float corners[6][2] = {{left, bottom}, {right, bottom}, {left, top}, {left, top}, {right, bottom}, {right, top}};
  for (const auto& corner : corners) {
    vertices.insert(vertices.end(), {corner[0], corner[1], color[0], color[1], color[2], color[3]});
  }
}

}  // namespace

std::array<float, 3> TestPatternApp::backgroundColor(int frame) {
  // One full turn of the colour wheel every four seconds at 60 frames a second.
  double angle = 2 * kPi * frame / 240.0;
  // Each channel swings between 0.10 and 0.60, a third of a turn apart. At frame 60 the angle is a
  // quarter turn: red is 0.60, green and blue 0.225. Frame 240 looks like frame 0.
  auto channel = [&](double offset) { return static_cast<float>(0.35 + 0.25 * std::sin(angle + offset)); };
  return {channel(0), channel(2 * kPi / 3), channel(4 * kPi / 3)};
}

void TestPatternApp::onTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches) {
  for (const HostTouch& touch : touches) {
    // Counts touches, not calls: three fingers moving in one call add 3.
    ++touchCounts_[phase];
    if (phase == HostTouchPhase::kBegan || phase == HostTouchPhase::kMoved) {
      fingers_[touch.id] = touch.location;
    } else {
      // Ended and cancelled touches both remove the square.
      fingers_.erase(touch.id);
    }
  }
}

void TestPatternApp::onTilt(float x, float, float) {
  ++tilts_;
  tiltX_ = x;
}

void TestPatternApp::onBack() {
  ++backs_;
  finished_ = true;
}

void TestPatternApp::onFrame(double dt) {
  ++frames_;
  seconds_ += dt;
}

void TestPatternApp::render(PixelSize size) {
  std::array<float, 3> background = backgroundColor(frames_);
  glClearColor(background[0], background[1], background[2], 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  std::vector<float> vertices;
  float height = static_cast<float>(size.height);
  float half = kTouchSquareSide / 2;
  for (const auto& [id, view] : fingers_) {
    float x = view.x;
    // Touch locations count down from the top and the drawing counts up from the bottom: in a view
    // 600 high, a touch at y 100 is drawn around 500.
    float y = height - view.y;
    addRectangle(vertices, x - half, y - half, x + half, y + half, {1, 1, 1, 1});
  }
  if (tiltX_ != 0) {
    float middle = static_cast<float>(size.width) / 2;
    // A tilt of 1 reaches the right edge. At width 800, 0.5 spans 400 to 600 and -0.5 spans 200 to
    // 400; fmin and fmax keep left below right for both.
    float end = middle + tiltX_ * middle;
    addRectangle(vertices, std::fmin(middle, end), 4, std::fmax(middle, end), 12, {1, 0.8f, 0.2f, 1});
  }
  if (vertices.empty()) return;

  GLProgram* program = ShaderCache::shared().programForKey(ShaderCache::kPositionColor);
  if (!program) return;
  program->use();
  uploadOrthographicProjection(*program, size);
  GLStateCache& state = GLStateCache::shared();
  // Source times one plus destination times zero: the shapes simply replace the background.
  state.blendFunc(GL_ONE, GL_ZERO);
  state.enableVertexAttribs(GLStateCache::kVertexAttribFlagPosition | GLStateCache::kVertexAttribFlagColor);
  const GLsizei stride = 6 * sizeof(float);
  // GL reads straight from `vertices`, so it must stay unchanged until glDrawArrays returns, and
  // no buffer may be bound to GL_ARRAY_BUFFER, or the addresses would be taken as offsets. The
  // colour starts two floats into each six-float vertex.
  glVertexAttribPointer(GLProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, vertices.data());
  glVertexAttribPointer(GLProgram::kVertexAttribColor, 4, GL_FLOAT, GL_FALSE, stride, vertices.data() + 2);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 6));
}

Point TestPatternApp::viewPointFromDesign(Point design) const {
  // Uses the height last given to onSurfaceSize, so that must come first.
  return {design.x, static_cast<float>(size_.height) - design.y};
}

nlohmann::json TestPatternApp::details() const {
  auto count = [this](HostTouchPhase phase) {
    // Looks up without inserting, as this method is const; a phase that never occurred reports 0.
    auto found = touchCounts_.find(phase);
    return found == touchCounts_.end() ? 0 : found->second;
  };
  return {
      {"name", "test-pattern"},
      {"frames", frames_},
      {"seconds", seconds_},
      {"touchesBegan", count(HostTouchPhase::kBegan)},
      {"touchesMoved", count(HostTouchPhase::kMoved)},
      {"touchesEnded", count(HostTouchPhase::kEnded)},
      {"touchesCancelled", count(HostTouchPhase::kCancelled)},
      {"fingersDown", fingers_.size()},
      {"tilts", tilts_},
      {"backs", backs_},
      {"backgrounds", backgrounds_},
      {"foregrounds", foregrounds_},
  };
}

}  // namespace rp
