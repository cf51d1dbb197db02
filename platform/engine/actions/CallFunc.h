#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace rp {

// Calls a function, taking no time.
class CallFunc final : public ActionInstant {
 public:
  using Function = std::function<void()>;

  static CallFunc* create(Function function);
  explicit CallFunc(Function function) : function_(std::move(function)) {}

  void update(float t) override;

 private:
  Function function_;
};

}  // namespace rp
