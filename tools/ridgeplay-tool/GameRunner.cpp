#include "GameRunner.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace rptool {
namespace {

namespace fs = std::filesystem;

// Drawing costs the most of a run, and a small screen of the design screen's shape plays the same
// game as any other of that shape.
constexpr const char* kRunSize = "48x32";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The environment of every run: this process's, where Mesa's software rasterizer is told to draw
// on the run's own thread unless the user chose otherwise. The runs already take a core each; the
// rasterizer's thread pool on top of that costs more in start-up and contention than it draws.
std::vector<std::string> runEnvironment() {
  std::vector<std::string> variables;
  bool chosen = false;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    variables.emplace_back(*entry);
    chosen = chosen || variables.back().starts_with("LP_NUM_THREADS=");
  }
  if (!chosen) variables.emplace_back("LP_NUM_THREADS=0");
  return variables;
}

struct Exit {
  bool started = false;
  bool killed = false;
  int status = -1;
  // The signal that ended the child, 0 when it exited.
  int signal = 0;
  // Processor time the child took, user and system.
  double cpuSeconds = 0;
};

// Runs `arguments` with standard output and error going to files, without a shell; kills the child
// when it is still running at `deadline`.
Exit spawnAndWait(std::vector<std::string> arguments, const fs::path& out, const fs::path& err,
                  GameRunner::Deadline deadline) {
  static const std::vector<std::string> environment = runEnvironment();
  std::vector<char*> variables;
  for (const std::string& variable : environment) variables.push_back(const_cast<char*>(variable.c_str()));
  variables.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, pointers[0], &actions, &attributes, pointers.data(), variables.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  Exit exit;
  if (spawned != 0) return exit;
  exit.started = true;
  int raw = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(child, &raw, WNOHANG, &usage);
    if (done == child) break;
    if (done < 0 && errno != EINTR) return exit;
    if ((GameRunner::isStopped() || std::chrono::steady_clock::now() >= deadline) && !exit.killed) {
      kill(child, SIGKILL);
      exit.killed = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  exit.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  exit.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  // An interrupt or termination request can reach a run before the tool's handler has seen it
  // (under `timeout -s INT` the runs were seen to end by it first): it is the search being
  // stopped, not the level failing.
  if (exit.signal == SIGINT || exit.signal == SIGTERM) {
    GameRunner::stopAll();
    exit.killed = true;
  }
  auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
  exit.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return exit;
}

}  // namespace

std::atomic<bool> GameRunner::sStopped{false};

void GameRunner::stopAll() { sStopped = true; }

bool GameRunner::isStopped() { return sStopped; }

GameRunner::GameRunner(std::string program, std::vector<std::string> level, long seed, fs::path scratch)
    : program_(std::move(program)), level_(std::move(level)), seed_(seed), scratch_(std::move(scratch)) {
  const fs::path folder = scratch_ / "help";
  fs::create_directories(folder);
  const Exit help = spawnAndWait({program_, "--help"}, folder / "out", folder / "err",
                                 std::chrono::steady_clock::now() + std::chrono::seconds(30));
  if (!help.started) throw std::runtime_error("cannot run " + program_);
  noDraw_ = readAll(folder / "out").find("--no-draw") != std::string::npos;
  fs::remove_all(folder);
}

std::vector<std::string> GameRunner::replayArguments(const std::string& input, int frames) const {
  std::vector<std::string> arguments{"--headless"};
  arguments.insert(arguments.end(), level_.begin(), level_.end());
  for (const std::string& argument :
       {std::string("--seed"), std::to_string(seed_), std::string("--frames"), std::to_string(frames),
        std::string("--input"), input}) {
    arguments.push_back(argument);
  }
  return arguments;
}

RunOutcome GameRunner::play(const InputPlan& plan, int frames, std::size_t slot, Deadline deadline) const {
  const fs::path folder = scratch_ / ("run-" + std::to_string(slot));
  fs::create_directories(folder / "data");
  std::ofstream(folder / "input", std::ios::binary | std::ios::trunc) << plan.toScript();
  std::vector<std::string> arguments{program_};
  const std::vector<std::string> replay = replayArguments((folder / "input").string(), frames);
  arguments.insert(arguments.end(), replay.begin(), replay.end());
  for (const std::string& argument : {std::string("--summary"), (folder / "summary.json").string(),
                                      std::string("--data-dir"), (folder / "data").string(), std::string("--size"),
                                      std::string(kRunSize)}) {
    arguments.push_back(argument);
  }
  if (noDraw_) arguments.emplace_back("--no-draw");

  const Exit exit = spawnAndWait(arguments, folder / "out", folder / "err", deadline);
  double counted = cpuSeconds_.load();
  while (!cpuSeconds_.compare_exchange_weak(counted, counted + exit.cpuSeconds)) {
  }
  RunOutcome outcome;
  if (!exit.started) {
    outcome.error = "cannot run " + program_;
  } else if (!exit.killed) {
    if (exit.status == 0) {
      try {
        outcome = RunOutcome::fromSummary(nlohmann::json::parse(readAll(folder / "summary.json")));
      } catch (const nlohmann::json::exception& error) {
        outcome.error = std::string("the host's summary cannot be read: ") + error.what();
      }
    } else {
      outcome.error = readAll(folder / "err");
      if (outcome.error.empty() && exit.signal != 0) {
        outcome.error = program_ + " ended by signal " + std::to_string(exit.signal) + " (" + strsignal(exit.signal) + ")";
      } else if (outcome.error.empty()) {
        outcome.error = program_ + " ended with status " + std::to_string(exit.status);
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return outcome;
}

}  // namespace rptool
