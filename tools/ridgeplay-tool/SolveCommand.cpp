// ridgeplay-tool solve (MAP | --level N): finds input that wins a level by playing it, headless
// and without drawing where the host can, on every core; writes the winning input script.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

#include "GameRunner.h"
#include "ProgressLine.h"
#include "RunPool.h"
#include "Solver.h"
#include "StopOnSignal.h"
#include "ToolCommand.h"

namespace rptool {
namespace {

namespace fs = std::filesystem;

// What the command line sets; a default stands when its option is left out. Level 0 and the empty
// strings mean "not given", and solve() or the command's callback then chooses a fallback or
// refuses.
struct SolveOptions {
  std::string map;
  int level = 0;
  double seconds = 60;
  long seed = 0;
  // hardware_concurrency() may return 0 when the count is unknown, hence the floor of one job.
  unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
  int maxFrames = 7200;
  std::string out;
  std::string program;
};

// The desktop host built next to this program.
std::string hostNextToTool() {
  // On Linux this link leads to the running executable, so the result does not depend on the
  // current folder or on how the tool was started. If it cannot be read, the bare name "ridgeplay"
  // is used.
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (error ? fs::path("ridgeplay") : self.parent_path() / "ridgeplay").string();
}

// Creates a new, uniquely named folder; the caller has to remove it. mkdtemp replaces the six X's
// in the string itself, which is why the pattern is a modifiable string and is returned afterwards
// as the path.
fs::path makeScratch() {
  std::string pattern = (fs::temp_directory_path() / "ridgeplay-solve-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

// %g drops trailing zeros, so 60 prints as "60" and 2.5 as "2.5", where std::to_string would give
// "60.000000".
std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Returns the exit status for a search that ran its course: 0 for a win written out, 2 for none
// found, 130 when stopped. Errors leave as exceptions instead, and every way out after the scratch
// folder is made removes it.
int solve(const SolveOptions& options) {
  std::vector<std::string> level;
  if (!options.map.empty()) {
    if (!fs::is_regular_file(options.map)) throw std::runtime_error(options.map + ": no such map file");
    // The path is made absolute, and "." and ".." are resolved by text alone: from /home/maps,
    // ../cave.tmx becomes /home/cave.tmx.
    level = {"--map", fs::absolute(options.map).lexically_normal().string()};
  } else {
    level = {"--level", std::to_string(options.level)};
  }
  const std::string program = options.program.empty() ? hostNextToTool() : options.program;
  const fs::path scratch = makeScratch();
  try {
    // From the first run on, the host's own --help included: an interrupt that came while that
    // first run was going (a loaded machine can take seconds over it) ended the tool by the signal
    // and left the scratch folder behind.
    const StopOnSignal stopOnSignal;
    const auto started = std::chrono::steady_clock::now();
    // The order of these declarations matters: the pool keeps a reference to the runner, and the
    // solver works through the pool and the progress line. Locals are destroyed in reverse, so
    // each outlives what uses it.
    GameRunner runner(program, level, options.seed, scratch);
    RunPool pool(runner, options.jobs);
    ProgressLine progress(std::cerr, isatty(STDERR_FILENO) == 1);
    Solver solver(pool, {options.seconds, options.seed, options.maxFrames}, progress);
    const Solver::Result result = solver.solve();
    // Ends a progress line still open on the terminal so that the messages below start on their
    // own line; it does nothing if the solver already ended it.
    progress.finish();
    // Tested before the result, because a stopped search also comes back without a win and would
    // otherwise be reported as out of time. A stop noticed here takes precedence even over a win,
    // and no script is written.
    if (GameRunner::isStopped()) {
      std::cerr << "stopped\n";
      fs::remove_all(scratch);
      return 130;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!result.found) {
      std::cerr << "no winning input found in " << seconds(options.seconds) << " s\n";
      fs::remove_all(scratch);
      return 2;
    }
    std::string out = options.out;
    // A level named cave gives cave.input in the current folder; a level without a name gives
    // solution.input.
    if (out.empty()) out = (result.levelName.empty() ? std::string("solution") : result.levelName) + ".input";
    std::string replay = "ridgeplay";
    // This command line is only text for the script's header and the final message; nothing here
    // runs it. It uses the frame count of the proving replay, which goes a little past the
    // completion.
    for (const std::string& argument : runner.replayArguments(out, result.frames)) replay += " " + argument;
    const std::string won = "success at frame " + std::to_string(result.outcome.completeFrame) + ", score " +
                            std::to_string(result.outcome.score);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << result.plan.toScript({"ridgeplay-tool solve, seed " + std::to_string(options.seed) + ": " + won,
                                  "replay: " + replay});
    // Closing flushes the buffered text, so a failure such as a full disk may show only now.
    // Testing the stream before this could report success for an incomplete script.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + out);
    char stats[200];
    // Processor time adds up over parallel runs, so it can exceed the elapsed time: 8 jobs busy
    // for 10 s come to about 80 s.
    std::snprintf(stats, sizeof stats, "%zu gestures, %zu runs in %.1f s on %u jobs, %.1f s of processor time",
                  result.plan.getGestures().size(), pool.getRunCount(), elapsed, pool.getWorkers(),
                  runner.getCpuSeconds());
    std::cout << "solved " << result.levelName << " (" << result.sport << "): " << won << ", frames "
              << result.frames << "; " << stats << "\n"
              << "wrote " << out << "; replay: " << replay << "\n";
  } catch (...) {
    // Covers failures from the runner, the solver and the writing of the script; the exception
    // then goes on unchanged to the caller.
    fs::remove_all(scratch);
    throw;
  }
  fs::remove_all(scratch);
  return 0;
}

const ToolCommand registration([](CLI::App& app) {
  // The options are bound to variables that are filled in when the command line is parsed, after
  // this function has returned. The callback's copy of the shared pointer keeps them alive until
  // then.
  auto options = std::make_shared<SolveOptions>();
  CLI::App* command = app.add_subcommand(
      "solve",
      "Find input that wins a level: play it headless (without drawing where the host offers --no-draw), a run per "
      "core, trying taps, holds, swipes and tilt at chosen frames, until a run wins. The search starts from a tap "
      "at frame 30, takes up the plan whose player got furthest and tries the gestures its sport reads (taps at "
      "three heights for runners and jumpers) at frames before the point its run failed: a death, or the player "
      "stuck against a wall or held by a message. Writes the winning input script, after one more replay proved "
      "it, which 'ridgeplay --headless' replays to the same summary with the --level or --map, --seed and --frames "
      "its first lines give, at any size of the design screen's 3:2 shape; prints the frame of the win and the "
      "score. The same seed gives the same input, whatever the number of jobs. Progress goes to standard error, "
      "on one rewritten line on a terminal. Runs draw with Mesa's rasterizer on their own thread unless "
      "LP_NUM_THREADS says otherwise. Exit status: 0 when a winning input was found, 2 when none was found in "
      "time (\"no winning input found in S s\"), 1 on an error (the level cannot be played, a file cannot be "
      "written), 130 when stopped by an interrupt or a termination request.");
  CLI::Option* map = command->add_option("MAP", options->map, "the .tmx map to solve, played with level 1's assets");
  // Requiring a positive number keeps 0 free to mean that no level was given, and a map and a
  // level cannot be combined.
  command->add_option("--level", options->level, "solve level N of the catalogue instead of a map")
      ->check(CLI::PositiveNumber)
      ->excludes(map);
  command->add_option("--seconds", options->seconds, "give up after S seconds (default 60)")
      ->check(CLI::PositiveNumber);
  command->add_option("--seed", options->seed, "seed of the game's random numbers and of the search (default 0)");
  command->add_option("--jobs", options->jobs, "runs played at once (default: the machine's cores)")
      ->check(CLI::Range(1U, 1024U));
  // At 60 frames a second the range starts at one second of play, and the default of 7200 is two
  // minutes.
  command->add_option("--max-frames", options->maxFrames, "the longest run looked at, in 1/60 s frames (default 7200)")
      ->check(CLI::Range(60, 1000000));
  command->add_option("--out", options->out,
                      "where to write the winning input script (default: the level's name with .input, here)");
  command->add_option("--program", options->program, "the ridgeplay host to play with (default: the one next to this tool)");
  command->callback([options] {
    // Excluding each other does not make either one required, so the case of neither is caught
    // here and raised as the parser's own kind of error.
    if (options->map.empty() && options->level == 0) throw CLI::RequiredError("MAP or --level");
    ToolCommand::exitStatus() = solve(*options);
  });
});

}  // namespace
}  // namespace rptool
