/*
 * Hands the action's current target to a stored callback, skipping an empty one.
 */
#include "engine/actions/CallFuncN.h"

namespace rp {

CallFuncN* CallFuncN::create(Function function) { return autoreleased(new CallFuncN(std::move(function))); }

void CallFuncN::update(float) {
  if (function_) function_(getTarget());
}

}  // namespace rp
