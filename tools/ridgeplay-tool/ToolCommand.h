#pragma once

#include <functional>
#include <vector>

#include <CLI/CLI.hpp>

namespace rptool {

// Each sub-command lives in its own file and registers itself here with a static ToolCommand, so
// main knows none of them. A command's callback stores the exit status in `exitStatus()`.
class ToolCommand {
 public:
  using Setup = std::function<void(CLI::App& app)>;

  explicit ToolCommand(Setup setup);
  static const std::vector<Setup>& all();
  static int& exitStatus();
};

}  // namespace rptool
