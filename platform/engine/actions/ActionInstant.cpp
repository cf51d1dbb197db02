/*
 * Applies the end state once, then returns dt unspent.
 */
#include "engine/actions/ActionInstant.h"

namespace rp {

double ActionInstant::advance(double dt) {
  update(1);
  markDone();
  return dt;
}

}  // namespace rp
