#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

namespace rp {

// One shared String per distinct text, for a reader that fills many dictionaries with the same few
// values: the objects of a map mostly repeat their sizes, types and property values ("32", "Enemy",
// "true"), and a String costs an allocation each. A String never changes after it is made, so its
// holders cannot tell a shared one from their own but by identity and retain count. The pool keeps a
// reference to every String it made until it is destroyed; it is meant to live as long as one read.
class StringPool {
 public:
  StringPool() = default;
  StringPool(const StringPool&) = delete;
  StringPool& operator=(const StringPool&) = delete;

  // The pool's String with the text `text`, made at the first request for it; valid while the pool
  // lives, or for as long as the caller retains it.
  String* get(std::string_view text);
  std::size_t size() const { return count_; }

 private:
  // Room for the distinct values of a level's objects without growing.
  static constexpr std::size_t kFirstSlots = 256;

  struct Slot {
    std::size_t hash = 0;
    RefPtr<String> string;
  };

  void grow();

  // Open addressing with linear probing in a power-of-two table, at most half full.
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace rp
