#include "support/ToolRunner.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestSupport.h"

extern char** environ;

namespace rptest {
namespace {

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// This process's environment with `overrides` replacing the variables of the same name.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('=') + 1);
    bool overridden = false;
    for (const std::string& override : overrides) overridden = overridden || override.starts_with(name);
    if (!overridden) merged.push_back(variable);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

}  // namespace

RunResult runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  RunResult result;
  if (argv.empty()) return result;
  // Files rather than pipes: a child that fills one pipe while the parent waits on the other would
  // never finish.
  TempDir dir;
  const std::string outPath = dir.file("out").string();
  const std::string errPath = dir.file("err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> arguments = argv;
  // In the sanitizer build LeakSanitizer's tracer crashes at the exit of some of the programs the
  // tests start ("Tracer caught signal 11": a fault of the tracer, not a leak report), though the
  // same runs are clean from a shell. The programs' code is leak-checked in process by the suites.
  std::vector<std::string> overrides{"LSAN_OPTIONS=detect_leaks=0"};
  overrides.insert(overrides.end(), environment.begin(), environment.end());
  std::vector<std::string> variables = mergedEnvironment(overrides);
  std::vector<char*> argumentPointers = pointersTo(arguments);
  std::vector<char*> variablePointers = pointersTo(variables);
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, arguments[0].c_str(), &actions, nullptr, argumentPointers.data(), variablePointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.err = argv[0] + ": " + std::strerror(spawned);
    return result;
  }
  int raw = 0;
  while (waitpid(child, &raw, 0) < 0) {
    if (errno != EINTR) return result;
  }
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = readText(outPath);
  result.err = readText(errPath);
  return result;
}

RunResult runTool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{std::string(RIDGEPLAY_BIN_DIR) + "/ridgeplay-tool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runProgram(argv);
}

RunResult runHost(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{std::string(RIDGEPLAY_BIN_DIR) + "/ridgeplay"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runProgram(argv);
}

}  // namespace rptest
