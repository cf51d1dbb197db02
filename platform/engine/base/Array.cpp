/*
 * Keeps an ordered list of counted references: adding an element retains it, and removing it
 * releases it, which may delete it. Reads outside the list give null and removals outside it do
 * nothing, so callers need not check the count first.
 */
#include "engine/base/Array.h"

#include <algorithm>
#include <cstdlib>

namespace rp {

Array* Array::create() { return autoreleased(new Array()); }

Ref* Array::objectAtIndex(std::size_t index) const {
  return index < items_.size() ? items_[index].get() : nullptr;
}

Ref* Array::lastObject() const { return items_.empty() ? nullptr : items_.back().get(); }

Ref* Array::randomObject() const {
  if (items_.empty()) return nullptr;
  return items_[static_cast<std::size_t>(lrand48()) % items_.size()].get();
}

bool Array::containsObject(const Ref* object) const {
  // Matches by address, not by content, so two Strings with equal text are different elements.
  return std::any_of(items_.begin(), items_.end(), [object](const RefPtr<Ref>& item) { return item.get() == object; });
}

void Array::addObject(Ref* object) { items_.emplace_back(object); }

void Array::insertObject(Ref* object, std::size_t index) {
  // An index past the end is cut to the size: inserting at 9 into 3 elements appends.
  items_.emplace(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), object);
}

void Array::removeObjectAtIndex(std::size_t index) {
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Array::removeObject(const Ref* object) {
  auto found = std::find_if(items_.begin(), items_.end(), [object](const RefPtr<Ref>& item) { return item.get() == object; });
  if (found != items_.end()) items_.erase(found);
}

void Array::removeAllObjects() { items_.clear(); }

}  // namespace rp
