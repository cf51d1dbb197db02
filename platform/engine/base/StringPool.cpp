/*
 * Finds or makes the one String for a text in a hash table that keeps the full hash beside it.
 * Entries are never removed, so a free slot on the probe path proves the text is new.
 */
#include "engine/base/StringPool.h"

#include <functional>
#include <utility>

namespace rp {

String* StringPool::get(std::string_view text) {
  // Growing before the probe leaves free slots for the loop to end on: with 128 texts held, the
  // next call doubles 256 slots to 512.
  if (2 * (count_ + 1) > slots_.size()) grow();
  const std::size_t hash = std::hash<std::string_view>{}(text);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (!slot.string) {
      slot.hash = hash;
      slot.string = makeRef<String>(std::string(text));
      ++count_;
      return slot.string.get();
    }
    if (slot.hash == hash && slot.string->getText() == text) return slot.string.get();
  }
}

void StringPool::grow() {
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.empty() ? kFirstSlots : slots_.size() * 2));
  const std::size_t mask = slots_.size() - 1;
  for (Slot& slot : old) {
    if (!slot.string) continue;
    // The stored hash gives the new place without reading the text, and no comparison is needed
    // because the texts are already distinct.
    std::size_t i = slot.hash & mask;
    while (slots_[i].string) i = (i + 1) & mask;
    slots_[i] = std::move(slot);
  }
}

}  // namespace rp
