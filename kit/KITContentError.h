#pragma once

#include <stdexcept>
#include <string>

// Raised by contentAssert when a profile or map cannot be used as it stands. The message names what
// is wrong in the content, so whoever catches it can show it to the person who made the file.
class KITContentError final : public std::runtime_error {
 public:
  explicit KITContentError(const std::string& message) : std::runtime_error(message) {}
};
