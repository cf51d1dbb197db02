/*
 * Builds autoreleased fades to opacity 0; FadeTo does the work.
 */
#include "engine/actions/FadeOut.h"

namespace rp {

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

}  // namespace rp
