#include "engine/base/Dictionary.h"

#include "engine/base/Array.h"
#include "engine/base/String.h"

namespace rp {

Dictionary* Dictionary::create() { return autoreleased(new Dictionary()); }

Ref* Dictionary::objectForKey(const std::string& key) const {
  auto found = index_.find(key);
  return found == index_.end() ? nullptr : entries_[found->second].second.get();
}

void Dictionary::setObject(Ref* object, const std::string& key) {
  if (!object) {
    removeObjectForKey(key);
    return;
  }
  auto found = index_.find(key);
  if (found != index_.end()) {
    entries_[found->second].second = object;
    return;
  }
  index_.emplace(key, entries_.size());
  entries_.emplace_back(key, object);
}

void Dictionary::removeObjectForKey(const std::string& key) {
  auto found = index_.find(key);
  if (found == index_.end()) return;
  std::size_t position = found->second;
  index_.erase(found);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
  for (auto& slot : index_) {
    if (slot.second > position) --slot.second;
  }
}

void Dictionary::removeAllObjects() {
  entries_.clear();
  index_.clear();
}

Array* Dictionary::allKeys() const {
  Array* keys = Array::create();
  for (const Entry& entry : entries_) keys->addObject(String::create(entry.first));
  return keys;
}

}  // namespace rp
