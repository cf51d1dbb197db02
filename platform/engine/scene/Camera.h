#pragma once

#include "engine/base/Geometry.h"

namespace rp {

// The view a node applies to what it draws (itself and its children), set as a look-at: an eye
// looking at a centre with an up direction. Our renderer is 2D: it reads the camera as a view
// straight down the z axis, which shifts the drawing by −centre in the node's own space; an eye off
// that axis (a tilted 3D view) is not drawn tilted. Cameras affect drawing only, never the node's
// transforms or hit tests.
class Camera {
 public:
  struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr bool operator==(const Vec3&) const = default;
  };

  // The eye sits just above the drawing plane: a 2D view has no depth to keep it away from.
  static constexpr float kDefaultEyeDistance = 1.1920929e-07f;

  Camera() = default;

  // Back to the eye above the origin, looking down with y up.
  void restore();
  void setEye(float x, float y, float z);
  Vec3 getEye() const { return eye_; }
  void setCenter(float x, float y, float z);
  Vec3 getCenter() const { return center_; }
  void setUp(float x, float y, float z);
  Vec3 getUp() const { return up_; }
  // Set by every change, cleared by whoever consumed the view (the renderer).
  bool isDirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }
  // The shift the view applies in the node's space.
  Point getViewTranslation() const { return {-center_.x, -center_.y}; }

 private:
  Vec3 eye_{0, 0, kDefaultEyeDistance};
  Vec3 center_{0, 0, 0};
  Vec3 up_{0, 1, 0};
  bool dirty_ = false;
};

}  // namespace rp
