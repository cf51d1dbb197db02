/*
 * Turns the host's JSON summary into a flat record of one run and decides whether two such records
 * describe the same game. A summary without a result, events or a player object gives an outcome
 * that counts as not run and carries an error. Otherwise one pass over the events picks out the
 * first completion and the first death, and the comparison uses the completion frame to leave out
 * what happened after it.
 */
#include "RunOutcome.h"

#include <filesystem>

namespace rptool {

RunOutcome RunOutcome::fromSummary(const nlohmann::json& summary) {
  RunOutcome outcome;
  const auto* player = summary.contains("player") ? &summary["player"] : nullptr;
  if (!summary.contains("result") || !summary.contains("events") || player == nullptr || !player->is_object()) {
    outcome.error = "the summary tells no level's result, events and player";
    return outcome;
  }
  outcome.ran = true;
  outcome.result = summary.value("result", "none");
  outcome.score = summary.value("score", 0);
  outcome.x = (*player)["position"].value("x", 0.0F);
  outcome.y = (*player)["position"].value("y", 0.0F);
  if (player->contains("velocity")) {
    outcome.vx = (*player)["velocity"].value("x", 0.0F);
    outcome.vy = (*player)["velocity"].value("y", 0.0F);
  }
  outcome.alive = player->value("alive", false);
  outcome.events = summary["events"];
  for (const auto& event : outcome.events) {
    const std::string name = event.value("event", "");
    // A negative frame means none seen yet, so a later event of the same name changes nothing:
    // deaths at frames 120 and 300 leave 120 and its cause.
    if (name == "complete" && outcome.completeFrame < 0) outcome.completeFrame = event.value("frame", -1);
    if (name == "death" && outcome.deathFrame < 0) {
      outcome.deathFrame = event.value("frame", -1);
      outcome.deathCause = event.value("cause", "");
    }
  }
  if (summary.contains("app") && summary["app"].is_object()) outcome.sport = summary["app"].value("sport", "");
  if (summary.contains("level") && summary["level"].is_object()) {
    const auto& level = summary["level"];
    if (level.contains("name")) outcome.levelName = level.value("name", "");
    // Comes after the name so that a map path replaces it: levels/cave.tmx gives cave.
    if (level.contains("map")) outcome.levelName = std::filesystem::path(level.value("map", "")).stem().string();
  }
  return outcome;
}

namespace {

// Runs of different lengths see different events after the completion; up to it they must agree.
nlohmann::json eventsUpTo(const nlohmann::json& events, int frame) {
  // Without a completion there is no cut, and all events are compared.
  if (frame < 0) return events;
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& event : events) {
    if (event.value("frame", 0) <= frame) kept.push_back(event);
  }
  return kept;
}

}  // namespace

bool RunOutcome::isSameGameAs(const RunOutcome& other) const {
  // A win at frame 500 played to frame 1100 can thus match its replay to frame 530: only events up
  // to frame 500 count.
  return ran == other.ran && result == other.result && score == other.score && completeFrame == other.completeFrame &&
         deathFrame == other.deathFrame &&
         eventsUpTo(events, completeFrame) == eventsUpTo(other.events, other.completeFrame);
}

}  // namespace rptool
