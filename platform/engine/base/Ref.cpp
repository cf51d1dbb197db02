/*
 * Keeps the count in the object itself and deletes it on the spot at zero, so after release a
 * caller may use the pointer only if another reference remains.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace rp {

Ref::~Ref() = default;

void Ref::retain() {
  assert(referenceCount_ > 0);
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0);
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::shared().addObject(this);
  return this;
}

}  // namespace rp
