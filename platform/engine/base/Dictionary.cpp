/*
 * Stores pairs in a vector that fixes their order, with a hash index from key to position built
 * once a scan would be too long. Lookup, replacement and removal go through find, which takes an
 * empty index as the sign to scan. Any change of positions must therefore be mirrored in the
 * index.
 */
#include "engine/base/Dictionary.h"

#include "engine/base/Array.h"
#include "engine/base/String.h"

namespace rp {

Dictionary* Dictionary::create() { return autoreleased(new Dictionary()); }

std::size_t Dictionary::find(const std::string& key) const {
  if (index_.empty()) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].first == key) return i;
    }
    return kMissing;
  }
  auto found = index_.find(key);
  return found == index_.end() ? kMissing : found->second;
}

Ref* Dictionary::objectForKey(const std::string& key) const {
  const std::size_t position = find(key);
  return position == kMissing ? nullptr : entries_[position].second.get();
}

void Dictionary::setObject(Ref* object, const std::string& key) {
  // Setting null removes the key, so no null is ever stored and a null from objectForKey means the
  // key is missing.
  if (!object) {
    removeObjectForKey(key);
    return;
  }
  const std::size_t position = find(key);
  if (position != kMissing) {
    entries_[position].second = object;
    return;
  }
  entries_.emplace_back(key, object);
  if (!index_.empty()) {
    index_.emplace(key, entries_.size() - 1);
  } else if (entries_.size() > kLinearLookup) {
    // The ninth key gets here and indexes all entries at once. The index is then kept up even when
    // removals bring the count back under the limit.
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
  }
}

void Dictionary::removeObjectForKey(const std::string& key) {
  const std::size_t position = find(key);
  if (position == kMissing) return;
  // Before the entry goes: `key` may be the entry's own.
  if (!index_.empty()) {
    index_.erase(key);
    for (auto& slot : index_) {
      // Entries behind the removed one move down a place: after removing position 2, the key at 5
      // is found at 4.
      if (slot.second > position) --slot.second;
    }
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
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
