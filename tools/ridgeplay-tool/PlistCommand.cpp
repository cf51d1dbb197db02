// ridgeplay-tool plist FILE: prints a property list as JSON, the way the value tree holds it, so
// content makers see exactly what the game will read (every scalar is the text the tree keeps).
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ToolCommand.h"
#include "engine/base/Value.h"
#include "engine/io/Plist.h"

namespace rptool {
namespace {

// The reader refuses trees deeper than Plist::kMaxNesting, so this recursion stays shallow.
nlohmann::ordered_json toJson(const rp::Ref* value) {
  if (const auto* text = rp::as<rp::String>(value)) return text->getText();
  if (const auto* array = rp::as<rp::Array>(value)) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& item : *array) items.push_back(toJson(item.get()));
    return items;
  }
  if (const auto* dictionary = rp::as<rp::Dictionary>(value)) {
    nlohmann::ordered_json members = nlohmann::ordered_json::object();
    for (const auto& [key, item] : *dictionary) members[key] = toJson(item.get());
    return members;
  }
  return nullptr;
}

void printPlist(const std::string& file) {
  std::string error;
  rp::RefPtr<rp::Ref> root = rp::Plist::readFile(file, &error);
  if (!root) {
    std::cerr << error << "\n";
    ToolCommand::exitStatus() = 1;
    return;
  }
  // Content may hold bytes that are not UTF-8; they show as U+FFFD instead of stopping the dump.
  std::cout << toJson(root.get()).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  ToolCommand::exitStatus() = 0;
}

const ToolCommand registration([](CLI::App& app) {
  auto file = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("plist", "Print a property list as JSON, as the game reads it.");
  command->add_option("FILE", *file, "the .plist file")->required();
  command->callback([file] { printPlist(*file); });
});

}  // namespace
}  // namespace rptool
