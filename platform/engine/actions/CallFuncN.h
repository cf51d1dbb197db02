#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace rp {

// Calls a function with the node that runs the action, taking no time.
class CallFuncN final : public ActionInstant {
 public:
  using Function = std::function<void(Node* target)>;

  static CallFuncN* create(Function function);
  explicit CallFuncN(Function function) : function_(std::move(function)) {}

  void update(float t) override;

 private:
  Function function_;
};

}  // namespace rp
