#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace rptest {

// Remembers the value of a variable the code under test may change for the rest of the process (a
// static, a C array of them) and puts it back when destroyed, so that a fixture names each once.
template <class T>
class Restored {
 public:
  explicit Restored(T& place) : place_(place), saved_(place) {}
  ~Restored() { place_ = saved_; }
  Restored(const Restored&) = delete;
  Restored& operator=(const Restored&) = delete;

 private:
  T& place_;
  T saved_;
};

template <class T, std::size_t N>
class Restored<T[N]> {
 public:
  explicit Restored(T (&place)[N]) : place_(place), saved_(std::to_array(place)) {}
  ~Restored() { std::copy(saved_.begin(), saved_.end(), place_); }
  Restored(const Restored&) = delete;
  Restored& operator=(const Restored&) = delete;

 private:
  T (&place_)[N];
  std::array<T, N> saved_;
};

}  // namespace rptest
