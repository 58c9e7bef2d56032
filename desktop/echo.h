#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace desktop {

// Input quoted back in a message, cut to a length a terminal shows in a line or two: a 20 MiB
// argument is not worth echoing whole.
inline std::string echoed(const std::string& text) {
    constexpr std::size_t kMaxEcho = 120;
    // Built by appending: GCC 12 at -O3 takes "'" + std::string&& for an overlapping copy (-Wrestrict)
    // and the release build would stop.
    std::string quoted(1, '\'');
    quoted.append(text, 0, kMaxEcho);
    if (text.size() <= kMaxEcho) return quoted.append(1, '\'');
    return quoted.append("…' (").append(std::to_string(text.size())).append(" characters)");
}

// A path as a message shows it: from the root, so a relative one says which folder it meant, and cut
// as echoed input is.
inline std::string fullPath(const std::string& path) {
    constexpr std::size_t kMaxEcho = 120;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    std::string shown = ec ? path : full.string();
    if (shown.size() <= kMaxEcho) return shown;
    const std::size_t size = shown.size();
    shown.resize(kMaxEcho);
    return shown.append("… (").append(std::to_string(size)).append(" characters)");
}

// Whether standard output was closed when the program started. Its place is then held by /dev/null
// (holdClosedStandardOutput), so that no file the program opens takes it and receives what is meant
// for standard output.
inline bool& standardOutputClosed() {
    static bool closed = false;
    return closed;
}

inline void holdClosedStandardOutput() {
    if (fcntl(STDOUT_FILENO, F_GETFD) != -1) return;
    standardOutputClosed() = true;
    const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd >= 0 && fd != STDOUT_FILENO) {
        dup2(fd, STDOUT_FILENO);
        close(fd);
    }
}

// Where an output goes in a message: a path, or standard output ("-"), said to be closed when it is.
inline std::string outputName(const std::string& file) {
    if (file != "-") return fullPath(file);
    return standardOutputClosed() ? "to standard output (it is closed)" : "to standard output";
}

}  // namespace desktop
