/*
 * Hands the target and the stored pointer to a callback, without dereferencing the pointer.
 */
#include "engine/actions/CallFuncND.h"

namespace rp {

CallFuncND* CallFuncND::create(Function function, void* data) {
  return autoreleased(new CallFuncND(std::move(function), data));
}

void CallFuncND::update(float) {
  if (function_) function_(getTarget(), data_);
}

}  // namespace rp
