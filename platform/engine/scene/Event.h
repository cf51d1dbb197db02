#pragma once

namespace rp {

// What a touch handler is told about the event besides its touches.
class Event final {
 public:
  enum class Type { kTouchesBegan, kTouchesMoved, kTouchesEnded, kTouchesCancelled };

  explicit Event(Type type) : type_(type) {}

  Type getType() const { return type_; }

 private:
  Type type_;
};

}  // namespace rp
