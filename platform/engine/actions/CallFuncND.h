#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace rp {

// Calls a function with the node that runs the action and a pointer-sized value fixed at
// creation, taking no time.
class CallFuncND final : public ActionInstant {
 public:
  using Function = std::function<void(Node* target, void* data)>;

  static CallFuncND* create(Function function, void* data);
  CallFuncND(Function function, void* data) : function_(std::move(function)), data_(data) {}

  void update(float t) override;

  void* getData() const { return data_; }

 private:
  Function function_;
  void* data_;
};

}  // namespace rp
