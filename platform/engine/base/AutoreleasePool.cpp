/*
 * Queues raw pointers without retaining them, since an entry stands for a reference the pool will
 * give back.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

namespace rp {

AutoreleasePool& AutoreleasePool::shared() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
  std::vector<Ref*> pending;
  // Emptying the member first keeps the loop's list fixed, because a release may run a destructor
  // that autoreleases more objects.
  pending.swap(objects_);
  for (Ref* object : pending) object->release();
}

}  // namespace rp
