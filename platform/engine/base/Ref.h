#pragma once

namespace rp {

// Intrusive reference counting, the ownership model the game is written against: an object made
// with `new` starts with one reference held by its creator; `autorelease` hands that reference to
// the pool, which gives it back after the current frame.
class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Deletes the object when the last reference goes.
  void release();
  // Queues one release for the end of the frame and returns this object.
  Ref* autorelease();
  unsigned retainCount() const { return referenceCount_; }

 private:
  unsigned referenceCount_ = 1;
};

// Autoreleases and returns `object` with its own type, for `create` functions.
template <class T>
T* autoreleased(T* object) {
  if (object) object->autorelease();
  return object;
}

}  // namespace rp
