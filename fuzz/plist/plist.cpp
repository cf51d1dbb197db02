// Fuzzes the plist reader: any input must give a tree or one error line, never a crash, and a tree
// never deeper than the reader promises.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/io/Plist.h"

namespace {

// Touches every node without recursion and gives the depth of the deepest container.
int deepestNesting(const rp::Ref* root) {
  int deepest = 0;
  std::vector<std::pair<const rp::Ref*, int>> pending{{root, 1}};
  while (!pending.empty()) {
    auto [value, depth] = pending.back();
    pending.pop_back();
    if (const auto* array = rp::as<rp::Array>(value)) {
      deepest = std::max(deepest, depth);
      for (const auto& item : *array) pending.emplace_back(item.get(), depth + 1);
    } else if (const auto* dictionary = rp::as<rp::Dictionary>(value)) {
      deepest = std::max(deepest, depth);
      for (const auto& entry : *dictionary) {
        if (dictionary->objectForKey(entry.first) != entry.second.get()) std::abort();
        pending.emplace_back(entry.second.get(), depth + 1);
      }
    } else if (!rp::is<rp::String>(value)) {
      std::abort();
    }
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  rp::RefPtr<rp::Ref> root =
      rp::Plist::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", &error);
  if (root) {
    if (deepestNesting(root.get()) > rp::Plist::kMaxNesting) std::abort();
  } else if (error.rfind("fuzz:", 0) != 0 || error.find('\n') != std::string::npos) {
    std::abort();
  }
  root.reset();
  rp::AutoreleasePool::shared().drain();
  return 0;
}
