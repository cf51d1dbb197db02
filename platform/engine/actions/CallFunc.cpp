/*
 * Invokes a stored callback once per run; an empty one is skipped.
 */
#include "engine/actions/CallFunc.h"

namespace rp {

CallFunc* CallFunc::create(Function function) { return autoreleased(new CallFunc(std::move(function))); }

void CallFunc::update(float) {
  if (function_) function_();
}

}  // namespace rp
