#pragma once

#include <string>
#include <vector>

namespace rptest {

struct RunResult {
  // The exit code, or -1 when the program could not start or did not exit normally.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `argv[0]` (looked up on PATH when it has no slash) with the rest of `argv` as its arguments,
// no shell in between, and waits for it. `environment` entries ("NAME=value") are set for the child
// on top of this process's environment.
RunResult runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// Runs the built ridgeplay-tool with `arguments`.
RunResult runTool(const std::vector<std::string>& arguments);
// Runs the built desktop host, ridgeplay, with `arguments`.
RunResult runHost(const std::vector<std::string>& arguments);

}  // namespace rptest
