#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug, Warning, Error };

// Printf-style debug line, e.g. log("score =%d", score). The text reaches every sink unchanged.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(LogLevel, const std::string&)>;

// Sinks are called in the order they were added. Returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// The platform's system log (Android's log; elsewhere the trace as kind "syslog" and stderr when
// verbose), debug priority.
void systemLog(const char* tag, const char* text);

// Mirrors every line to stderr (the desktop's --verbose).
void setLogToStderr(bool on);

}  // namespace eng
