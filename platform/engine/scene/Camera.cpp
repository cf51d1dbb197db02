/*
 * Stores the look-at vectors; each setter raises the dirty flag, even for an unchanged value, and
 * restore lowers it.
 */
#include "engine/scene/Camera.h"

namespace rp {

void Camera::restore() {
  eye_ = {0, 0, kDefaultEyeDistance};
  center_ = {0, 0, 0};
  up_ = {0, 1, 0};
  dirty_ = false;
}

void Camera::setEye(float x, float y, float z) {
  eye_ = {x, y, z};
  dirty_ = true;
}

void Camera::setCenter(float x, float y, float z) {
  center_ = {x, y, z};
  dirty_ = true;
}

void Camera::setUp(float x, float y, float z) {
  up_ = {x, y, z};
  dirty_ = true;
}

}  // namespace rp
