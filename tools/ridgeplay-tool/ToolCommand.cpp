/*
 * Gathers sub-command setups during static initialization, for main to apply later.
 */
#include "ToolCommand.h"

namespace rptool {
namespace {

std::vector<ToolCommand::Setup>& registry() {
  // Built on first use, so it exists whichever file registers first.
  static std::vector<ToolCommand::Setup> setups;
  return setups;
}

}  // namespace

ToolCommand::ToolCommand(Setup setup) { registry().push_back(std::move(setup)); }

const std::vector<ToolCommand::Setup>& ToolCommand::all() { return registry(); }

int& ToolCommand::exitStatus() {
  static int status = 0;
  return status;
}

}  // namespace rptool
