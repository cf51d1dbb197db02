#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace rp {

// An ordered array of value-tree objects (or any Ref); it holds one reference to each element.
class Array final : public Ref {
 public:
  static Array* create();
  Array() = default;

  std::size_t count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // Null past the end.
  Ref* objectAtIndex(std::size_t index) const;
  Ref* lastObject() const;
  // A uniformly chosen element (lrand48), null when empty.
  Ref* randomObject() const;
  bool containsObject(const Ref* object) const;

  void addObject(Ref* object);
  void insertObject(Ref* object, std::size_t index);
  void removeObjectAtIndex(std::size_t index);
  // Removes the first occurrence.
  void removeObject(const Ref* object);
  void removeAllObjects();

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<RefPtr<Ref>> items_;
};

}  // namespace rp
