#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace rp {

class Array;

// A dictionary of the value tree: string keys kept in the order they were first set (file order for
// a plist) with hashed lookup once it holds more than kLinearLookup keys; below that a scan of the
// keys is faster than hashing and spares the index, and most dictionaries (a map object's, a
// tile's properties) stay that small. Replacing a value keeps the key's place.
class Dictionary final : public Ref {
 public:
  using Entry = std::pair<std::string, RefPtr<Ref>>;
  static constexpr std::size_t kLinearLookup = 8;

  static Dictionary* create();
  Dictionary() = default;

  std::size_t count() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  Ref* objectForKey(const std::string& key) const;
  // Null when the key is missing or its value is not a T.
  template <class T>
  T* objectForKeyAs(const std::string& key) const {
    return dynamic_cast<T*>(objectForKey(key));
  }
  void setObject(Ref* object, const std::string& key);
  // Room for `count` keys in all, so that filling a dictionary whose size is known moves no entry.
  void reserve(std::size_t count) { entries_.reserve(count); }
  void removeObjectForKey(const std::string& key);
  void removeAllObjects();

  // An autoreleased array of the keys as Strings, in order.
  Array* allKeys() const;
  const std::vector<Entry>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);
  // The key's place in entries_, or kMissing.
  std::size_t find(const std::string& key) const;

  std::vector<Entry> entries_;
  // Empty while the dictionary is small enough to scan.
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace rp
