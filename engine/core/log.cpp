/*
 * Formats printf-style messages and hands each finished line to the trace, the Android system log,
 * stderr when switched on, and the registered sinks. log(), logWarning() and logError() differ
 * only in level and meet in write(). systemLog() takes the caller's tag and does not reach the
 * sinks.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/trace.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace eng {

namespace {

struct LogState {
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = false;
};

// The static is built on first use, so the state is ready even for calls made during static
// initialisation.
LogState& state() {
    static LogState s;
    return s;
}

std::string format(const char* fmt, va_list args) {
    // vsnprintf uses up its argument list, so the measuring pass runs on a copy and leaves args
    // for the second pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    // The size passed includes the terminating null, which lands on the string's own: "abc" has n
    // = 3 and passes 4.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

#ifdef __ANDROID__
// On Android every line also goes to the system log, where the platform's tools read it.
void toSystemLog(LogLevel level, const char* tag, const char* text) {
    const int priority = level == LogLevel::Error     ? ANDROID_LOG_ERROR
                         : level == LogLevel::Warning ? ANDROID_LOG_WARN
                                                      : ANDROID_LOG_DEBUG;
    __android_log_write(priority, tag, text);
}
#else
void toSystemLog(LogLevel, const char*, const char*) {}
#endif

const char* traceKind(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Debug:
            break;
    }
    return "log";
}

void write(LogLevel level, const std::string& line) {
    Trace::shared().emit(traceKind(level), line);
    toSystemLog(level, "quillora", line.c_str());
    if (state().toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    // A sink may remove itself while being called.
    const auto sinks = state().sinks;
    // Because this walks a copy, a sink removed by an earlier one still gets this line, and a sink
    // added here waits for the next.
    for (const auto& [id, sink] : sinks) sink(level, line);
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    write(LogLevel::Debug, line);
}

void logWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    write(LogLevel::Warning, line);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    write(LogLevel::Error, line);
}

int addLogSink(LogSink sink) {
    state().sinks.emplace_back(state().nextId, std::move(sink));
    // Ids count up and are not handed out again after removal, so an old id does not hit a newer
    // sink.
    return state().nextId++;
}

void removeLogSink(int id) {
    std::erase_if(state().sinks, [id](const auto& entry) { return entry.first == id; });
}

void systemLog(const char* tag, const char* text) {
    const std::string line = std::string(tag) + ": " + text;
    Trace::shared().emit("syslog", line);
    toSystemLog(LogLevel::Debug, tag, text);
    if (state().toStderr) std::fprintf(stderr, "%s\n", line.c_str());
}

void setLogToStderr(bool on) {
    state().toStderr = on;
}

}  // namespace eng
