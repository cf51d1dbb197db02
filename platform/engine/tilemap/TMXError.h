#pragma once

#include <stdexcept>

namespace rp {

// What the TMX reader throws internally; the message already names the file, the line and the
// element. The public entry points catch it and hand the message back, so it never crosses them.
class TMXError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rp
