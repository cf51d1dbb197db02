#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace rp {

// std::allocator, except that a vector's new elements of a trivial type are left uninitialised
// instead of zeroed, for buffers that are written whole before they are read (a decoder's output):
// zeroing a layer's tiles first costs about as much as decoding them. Construction from values is
// unchanged.
template <class T>
class DefaultInitAllocator : public std::allocator<T> {
 public:
  using value_type = T;
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };

  DefaultInitAllocator() = default;
  template <class U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    std::construct_at(place, std::forward<Args>(args)...);
  }
};

template <class T, class U>
bool operator==(const DefaultInitAllocator<T>&, const DefaultInitAllocator<U>&) noexcept {
  return true;
}

}  // namespace rp
