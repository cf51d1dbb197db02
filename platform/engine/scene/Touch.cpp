/*
 * Holds a touch's current and previous positions; both pairs start equal.
 */
#include "engine/scene/Touch.h"

namespace rp {

Touch::Touch(int id, Point locationInView, Point location)
    : id_(id),
      locationInView_(locationInView),
      previousLocationInView_(locationInView),
      location_(location),
      previousLocation_(location) {}

void Touch::moveTo(Point locationInView, Point location) {
  // Save the old positions first; the assignments below overwrite them.
  previousLocationInView_ = locationInView_;
  previousLocation_ = location_;
  locationInView_ = locationInView;
  location_ = location;
}

}  // namespace rp
