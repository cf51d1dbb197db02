#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "host/HostOptions.h"

namespace rp {

// The command line of `ridgeplay` (CLI11). `--help` lists every option.
class HostCommandLine {
 public:
  // A headless run without --frames stops after ten seconds of game time.
  static constexpr int kDefaultHeadlessFrames = 600;
  static constexpr int kMaxFrames = 100'000'000;
  // Larger sides than this no GL implementation we target can render.
  static constexpr int kMaxSide = 16384;

  // Parses WxH ("960x640") into a size with both sides in 1 … kMaxSide; nothing otherwise.
  static std::optional<PixelSize> parseSize(const std::string& text);

  // Parses the arguments and resolves the defaults (the root directory above the program, the data
  // directory of the user). Gives nothing when the program should stop now: --help was printed to
  // `out`, or an error to `err`; exitCode() then says with which status.
  std::optional<HostOptions> parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_ = 0;
};

}  // namespace rp
