#pragma once

// The value tree in one include: dictionaries, arrays and strings, with type tests.
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

namespace rp {

// Type test and cast in one: null when `object` is null or not a T.
template <class T>
T* as(Ref* object) {
  return dynamic_cast<T*>(object);
}
template <class T>
const T* as(const Ref* object) {
  return dynamic_cast<const T*>(object);
}
template <class T>
bool is(const Ref* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

}  // namespace rp
