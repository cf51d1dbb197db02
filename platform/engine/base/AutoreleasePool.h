#pragma once

#include <cstddef>
#include <vector>

namespace rp {

class Ref;

// Collects autoreleased objects and releases them once when drained (the director drains it after
// every frame). An object autoreleased twice is released twice.
class AutoreleasePool {
 public:
  static AutoreleasePool& shared();

  void addObject(Ref* object);
  // Releases everything queued so far; objects autoreleased while draining wait for the next drain.
  void drain();
  std::size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

}  // namespace rp
