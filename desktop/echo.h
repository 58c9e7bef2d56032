#pragma once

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

// A path as a message shows it: from the root, so a relative one says which folder it meant.
inline std::string fullPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

}  // namespace desktop
