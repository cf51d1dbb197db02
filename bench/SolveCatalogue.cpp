// Solves every level of the catalogue whose sport plays with `ridgeplay-tool solve --jobs 4`, the
// way a level maker checks a map, and reports per level the seconds the search took (the time
// column), the frame of the win, the score, the gestures of the input found and whether it was
// found within the minute the solver is meant to need ("met60s"). Levels of sports whose players
// do not play yet are listed as skipped. The search may run on past the minute, up to two, to show
// by how much a level misses it. Run by hand: build/bin/bench-SolveCatalogue.
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/base/Value.h"
#include "engine/io/Plist.h"
#include "support/TestSupport.h"
#include "support/ToolRunner.h"

namespace {

// The sports whose players are built; the others' players are still shells that do not move.
const std::set<std::string> kPlayingSports = {"Run", "Jump", "Ski"};
constexpr double kPromisedSeconds = 60;
constexpr const char* kSearchSeconds = "120";

struct CatalogueLevel {
  int number = 0;
  std::string name;
  std::string sport;
};

std::string sportOfMap(const std::string& name) {
  std::ifstream in(std::string(RIDGEPLAY_SOURCE_DIR) + "/art/levels/" + name + ".tmx");
  std::stringstream text;
  text << in.rdbuf();
  std::smatch match;
  const std::string map = text.str();
  if (std::regex_search(map, match, std::regex(R"re(<property name="sport" value="([^"]*)")re"))) return match[1];
  return "unknown";
}

// The levels in catalogue order, numbered from 1: entry 0 is no level; an entry is a map name, or
// an array whose first item is one.
std::vector<CatalogueLevel> catalogue() {
  std::string error;
  rp::RefPtr<rp::Ref> root = rp::Plist::readFile(std::string(RIDGEPLAY_SOURCE_DIR) + "/art/profiles/App profile.plist", &error);
  std::vector<CatalogueLevel> levels;
  const auto* top = rp::as<rp::Dictionary>(root.get());
  const auto* attributes = top ? rp::as<rp::Dictionary>(top->objectForKey("attributes")) : nullptr;
  const auto* entries = attributes ? rp::as<rp::Array>(attributes->objectForKey("levels")) : nullptr;
  if (entries == nullptr) return levels;
  for (std::size_t index = 1; index < entries->count(); ++index) {
    const rp::Ref* first = entries->objectAtIndex(index);
    if (const auto* list = rp::as<rp::Array>(first)) first = list->count() > 0 ? list->objectAtIndex(0) : nullptr;
    const auto* name = rp::as<rp::String>(first);
    CatalogueLevel level;
    level.number = static_cast<int>(index);
    level.name = name ? name->getText() : "";
    level.sport = sportOfMap(level.name);
    levels.push_back(level);
  }
  return levels;
}

void solveLevel(benchmark::State& state, CatalogueLevel level) {
  if (kPlayingSports.count(level.sport) == 0) {
    state.SkipWithError((level.sport + ": its player does not play yet").c_str());
    return;
  }
  rptest::TempDir dir;
  for (auto _ : state) {
    const rptest::RunResult run =
        rptest::runTool({"solve", "--level", std::to_string(level.number), "--jobs", "4", "--seconds", kSearchSeconds,
                         "--out", dir.file("won.input").string()});
    std::smatch match;
    const bool found = run.status == 0 &&
                       std::regex_search(run.out, match,
                                         std::regex(R"(success at frame (\d+), score (-?\d+), frames \d+; (\d+) gestures, \d+ runs in ([0-9.]+) s on \d+ jobs, ([0-9.]+) s of processor time)"));
    if (run.status != 0 && run.status != 2) {
      state.SkipWithError(("the solver failed: " + run.err).c_str());
      return;
    }
    const double seconds = found ? std::stod(match[4]) : std::stod(kSearchSeconds);
    state.SetIterationTime(seconds);
    state.counters["found"] = found ? 1 : 0;
    state.counters["frame"] = found ? std::stod(match[1]) : 0;
    state.counters["score"] = found ? std::stod(match[2]) : 0;
    state.counters["gestures"] = found ? std::stod(match[3]) : 0;
    state.counters["met60s"] = found && seconds <= kPromisedSeconds ? 1 : 0;
    // The processor time of the runs over four: the wall time the search takes on four cores of
    // its own, which a shared machine's wall time overstates.
    const double ownCores = found ? std::stod(match[5]) / 4 : 0;
    state.counters["cpuOver4"] = ownCores;
    // The console table shows frames in thousands; the plain line keeps them whole.
    if (found) {
      std::fprintf(stderr,
                   "level %d %s (%s): won in %.1f s (processor time over 4: %.1f s), frame %s, score %s, %s "
                   "gestures%s\n",
                   level.number, level.name.c_str(), level.sport.c_str(), seconds, ownCores, match[1].str().c_str(),
                   match[2].str().c_str(), match[3].str().c_str(), seconds <= kPromisedSeconds ? "" : ", over the minute");
    } else {
      std::fprintf(stderr, "level %d %s (%s): no win found in %s s\n", level.number, level.name.c_str(),
                   level.sport.c_str(), kSearchSeconds);
    }
  }
}

const bool registered = [] {
  for (const CatalogueLevel& level : catalogue()) {
    const std::string name = "SolveCatalogue/" + std::to_string(level.number) + "-" + level.name + "-" + level.sport;
    benchmark::RegisterBenchmark(name.c_str(), solveLevel, level)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace
