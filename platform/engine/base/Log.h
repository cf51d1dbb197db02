#pragma once

#include <functional>
#include <string>

namespace rp {

// The engine's one-line log. Messages have no levels; a trailing newline is added.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes `message` as it stands (no formatting), for text that comes from content files.
void logMessage(const std::string& message);

// Where log lines go; by default standard error. Tests install a sink to read what was logged.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);
void resetLogSink();

}  // namespace rp
