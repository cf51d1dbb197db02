/*
 * Builds autoreleased fades to opacity 255; FadeTo does the work.
 */
#include "engine/actions/FadeIn.h"

namespace rp {

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }

}  // namespace rp
