#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace rptool {

// What one headless run of a level came to, read from the host's summary.
struct RunOutcome {
  // False when the run did not give a summary: it was stopped, or the host failed (see `error`).
  bool ran = false;
  // The host's own message when it failed; empty when it was stopped.
  std::string error;
  // "success", "fail" or "none", as the summary says.
  std::string result = "none";
  int score = 0;
  // The frame of the first completion and of the first death, -1 without one.
  int completeFrame = -1;
  int deathFrame = -1;
  std::string deathCause;
  // The player as last seen, in level points.
  float x = 0;
  float y = 0;
  // Its velocity in m/s.
  float vx = 0;
  float vy = 0;
  bool alive = false;
  // The sport of the level played and the level's name (a map's file name without its folder and
  // extension).
  std::string sport;
  std::string levelName;
  nlohmann::json events = nlohmann::json::array();

  // Reads a summary; a summary without the game's parts counts as a failed run.
  static RunOutcome fromSummary(const nlohmann::json& summary);

  bool isWon() const { return ran && result == "success"; }
  // True when the level ended, won or lost, so that more frames would not change the result.
  bool isOver() const { return ran && result != "none"; }
  // The same result, score, completion and events up to the completion.
  bool isSameGameAs(const RunOutcome& other) const;
};

}  // namespace rptool
