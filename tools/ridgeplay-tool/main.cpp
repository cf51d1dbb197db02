// ridgeplay-tool: content tools for the people who make Ridgeplay's levels and profiles.
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "ToolCommand.h"

int main(int argc, char** argv) {
  CLI::App app{"Ridgeplay content tools: inspect and check the game's plists, maps and art."};
  app.require_subcommand(1);
  for (const auto& setup : rptool::ToolCommand::all()) setup(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  } catch (const std::exception& error) {
    std::cerr << "ridgeplay-tool: " << error.what() << "\n";
    return 1;
  }
  return rptool::ToolCommand::exitStatus();
}
