#pragma once

namespace rp {

// One tilt reading as the host measured it: gravity along the device's axes, in g.
struct Acceleration {
  double x = 0;
  double y = 0;
  double z = 0;
  // Seconds, on the host's clock.
  double timestamp = 0;
};

}  // namespace rp
