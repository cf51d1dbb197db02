/*
 * Turns the program's arguments into a HostOptions with its defaults filled in, or into an exit
 * code when the program should stop. CLI11 checks single values and the relations between options
 * while it parses. The rule that some options need a headless run is checked afterwards, because
 * two flags can make a run headless. Last come the defaults that depend on the parsed flags, the
 * environment or the file system: frames, seed, content root and data directory. Every early
 * return sets exitCode_ first, so a caller that gets nothing can ask exitCode() for the status.
 */
#include "host/HostCommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <ostream>
#include <random>
#include <vector>

#include "host/HostPaths.h"

namespace rp {
namespace {

// The 16384 is written out by hand here, so it has to change together with
// HostCommandLine::kMaxSide.
constexpr const char* kSizeHelp = "must be WxH with whole numbers from 1 to 16384, such as 960x640";

// The whole text has to be the number: std::from_chars takes no leading space or plus sign, and
// the end check turns down "960px", where parsing stops at the 'p'. A value too large for int
// comes back as an error, and "-5" parses but fails the range. `side` may already hold a number
// when the result is false.
bool parseSide(std::string_view text, int& side) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  return error == std::errc() && end == text.data() + text.size() && side >= 1 &&
         side <= HostCommandLine::kMaxSide;
}

}  // namespace

// Splits at the first 'x', so "960x640x2" leaves "640x2" as the height and is refused, and "x640"
// fails on its empty width. A capital 'X' is not a separator.
std::optional<PixelSize> HostCommandLine::parseSize(const std::string& text) {
  std::size_t separator = text.find('x');
  if (separator == std::string::npos) return std::nullopt;
  PixelSize size;
  std::string_view all(text);
  if (!parseSide(all.substr(0, separator), size.width)) return std::nullopt;
  if (!parseSide(all.substr(separator + 1), size.height)) return std::nullopt;
  return size;
}

std::optional<HostOptions> HostCommandLine::parse(int argc, const char* const* argv, std::ostream& out,
                                                  std::ostream& err) {
  HostOptions options;
  // Starts as "960x640", built from the defaults in HostOptions, so the help can show it and the
  // conversion after parsing works the same whether or not --size was given.
  std::string sizeText = std::to_string(options.size.width) + "x" + std::to_string(options.size.height);

  CLI::App app{"Plays Ridgeplay in a window, from a level menu, or headless from an input script with screenshots "
               "and a JSON summary. --level and --map go straight to the game.",
               "ridgeplay"};
  app.footer(
      "Input scripts are text, one event a line: '<frame> began|moved|ended|cancelled <id> <x> <y>', "
      "'<frame> tilt <x> <y> <z>', '<frame> back'; frames count from 1, coordinates are design points "
      "(origin bottom left), '#' starts a comment. See platform/host/README.md.");

  CLI::Option* headless = app.add_flag("--headless", options.headless,
                                       "run without a window: EGL surfaceless, offscreen target, fixed 1/60 s clock");
  CLI::Option* noDraw =
      app.add_flag("--no-draw", options.noDraw,
                   "run headless and draw only the frames a screenshot needs; the summary is that of a drawn run");
  // Options of headless runs only, checked once both flags are known.
  std::vector<CLI::Option*> headlessOnly;
  // A CLI11 validator answers with an empty string for a good value and with the error text for a
  // bad one.
  app.add_option("--size", sizeText, "window or offscreen size in pixels, WxH")
      ->capture_default_str()
      ->check(CLI::Validator(
          [](std::string& text) { return parseSize(text) ? std::string() : std::string(kSizeHelp); }, "WxH"));
  app.add_option("--frames", options.frames,
                 "frames to run, then quit (headless default " + std::to_string(kDefaultHeadlessFrames) + ")")
      ->check(CLI::Range(1, kMaxFrames));
  headlessOnly.push_back(
      app.add_option("--input", options.inputFile, "input script played during a headless run")->check(CLI::ExistingFile));
  // The pointer is kept for its count(), which tells an explicit --seed 0 from the default 0.
  CLI::Option* seed = app.add_option("--seed", options.seed, "seed of the random numbers (headless default 0)");
  CLI::Option* record = app.add_option("--record", options.recordFile,
                                       "write what is played as an input script for --headless --input; in a window the "
                                       "level plays without the menu on 1/60 s frames, with seed 0 unless --seed");
  headlessOnly.push_back(app.add_option("--screenshot", options.screenshot, "PNG of the last frame"));
  CLI::Option* every = app.add_option("--screenshot-every", options.screenshotEvery, "a PNG every N frames")
                           ->check(CLI::Range(1, kMaxFrames));
  CLI::Option* directory =
      app.add_option("--screenshot-dir", options.screenshotDir, "where --screenshot-every writes frame-NNNNNN.png");
  headlessOnly.push_back(every);
  headlessOnly.push_back(directory);
  // needs() works one way, so the pair is declared in both directions: an interval without a
  // directory is an error, and so is a directory without an interval.
  every->needs(directory);
  directory->needs(every);
  headlessOnly.push_back(
      app.add_option("--summary", options.summary, "JSON summary written at the end of a headless run"));
  // Both flags are excluded by name, because --no-draw turns into headless only after parsing.
  app.add_flag("--show-fps", options.showFps, "show the frame rate (window mode)")->excludes(headless)->excludes(noDraw);
  CLI::Option* demo = app.add_flag("--demo", options.demo, "play a demo scene built in code instead of the game");
  CLI::Option* pattern =
      app.add_flag("--test-pattern", options.testPattern, "show a test pattern of the input instead of the game");
  // CLI11 records an exclusion on both options, so one declaration covers either order on the
  // command line.
  pattern->excludes(demo);
  record->excludes(demo)->excludes(pattern);
  CLI::Option* level = app.add_option("--level", options.level,
                                      "start the game at this level (1 is the first) instead of showing the menu first")
                           ->check(CLI::PositiveNumber)
                           ->excludes(demo)
                           ->excludes(pattern);
  CLI::Option* map =
      app.add_option("--map", options.map, "play this TMX map file with level 1's assets instead of the catalogue")
          ->check(CLI::ExistingFile)
          ->excludes(level)
          ->excludes(demo)
          ->excludes(pattern);
  app.add_flag("--watch", options.watch,
               "reload the --map whenever it, a tileset or an image it uses is saved; a content error is shown "
               "in the window until the next good save (window mode)")
      ->needs(map)
      ->excludes(headless)
      ->excludes(noDraw);
  app.add_option("--root", options.root, "directory holding art/ (default: found above the program)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--data-dir", options.dataDir,
                 "where the settings store lives (default: $XDG_DATA_HOME/ridgeplay or ~/.local/share/ridgeplay)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help arrives here too, as CLI11 throws for it. exit() prints the help to `out` with status
    // 0, or the error message to `err` with a status other than 0.
    exitCode_ = app.exit(error, out, err);
    return std::nullopt;
  }

  // This has to come before the checks below, which read options.headless alone.
  options.headless = options.headless || options.noDraw;
  // needs() would demand one particular flag where either of two will do, so the check is made by
  // hand. For example, --summary out.json without --headless or --no-draw ends here with status 2.
  for (const CLI::Option* option : headlessOnly) {
    if (!options.headless && option->count() > 0) {
      err << "ridgeplay: " << option->get_name() << " requires --headless or --no-draw\n";
      exitCode_ = 2;
      return std::nullopt;
    }
  }
  // The optional can be dereferenced unchecked: the text is either the default or one that the
  // --size validator accepted with this same function.
  options.size = *parseSize(sizeText);
  // The game reads relative names from inside the content root, the user means the working directory.
  if (!options.map.empty()) options.map = std::filesystem::absolute(options.map).lexically_normal().string();
  // Zero means that --frames was not given, since its range starts at 1. A window keeps the 0 and
  // runs until it is closed.
  if (options.headless && options.frames == 0) options.frames = kDefaultHeadlessFrames;
  // A recording without --seed keeps seed 0, so that a headless replay, whose default is also 0,
  // draws the same random numbers.
  if (!options.headless && seed->count() == 0 && record->count() == 0) {
    // A player expects a different game each time; only headless runs must repeat.
    options.seed = static_cast<long>(std::random_device{}());
  }
  if (options.root.empty()) {
    // When the program's own directory cannot be read, `start` is empty, the search returns empty
    // as well, and the error below is reported.
    std::filesystem::path start = executableDirectory();
    std::filesystem::path root = findRootDirectory(start);
    if (root.empty()) {
      err << "ridgeplay: cannot find a directory holding art/ at or above " << start.string()
          << "; pass --root DIR\n";
      exitCode_ = 2;
      return std::nullopt;
    }
    options.root = root.string();
  }
  if (options.dataDir.empty()) {
    std::filesystem::path dataDir = defaultDataDirectory();
    if (dataDir.empty()) {
      err << "ridgeplay: neither XDG_DATA_HOME nor HOME says where to keep the settings; pass --data-dir DIR\n";
      exitCode_ = 2;
      return std::nullopt;
    }
    options.dataDir = dataDir.string();
  }
  exitCode_ = 0;
  return options;
}

}  // namespace rp
