#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace rp {

// One finger, from the event that put it down to the one that lifted it; the director keeps the
// same object (and id) for all its events. Locations in view are the host's: pixels of the frame,
// origin at the top left. Locations are in design points, origin at the bottom left.
class Touch final : public Ref {
 public:
  Touch(int id, Point locationInView, Point location);

  int getId() const { return id_; }
  Point getLocationInView() const { return locationInView_; }
  Point getPreviousLocationInView() const { return previousLocationInView_; }
  Point getLocation() const { return location_; }
  Point getPreviousLocation() const { return previousLocation_; }
  // The current locations become the previous ones.
  void moveTo(Point locationInView, Point location);

 private:
  int id_;
  Point locationInView_;
  Point previousLocationInView_;
  Point location_;
  Point previousLocation_;
};

// The touches of one event, in the order the host listed them.
using TouchSet = std::vector<Touch*>;

}  // namespace rp
