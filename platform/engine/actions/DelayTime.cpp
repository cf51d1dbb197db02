/*
 * Builds autoreleased delays; the waiting is ActionInterval's own time counting.
 */
#include "engine/actions/DelayTime.h"

namespace rp {

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

}  // namespace rp
