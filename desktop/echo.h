#pragma once

#include <string>

namespace desktop {

// Input quoted back in a message, cut to a length a terminal shows in a line or two: a 20 MiB
// argument is not worth echoing whole.
inline std::string echoed(const std::string& text) {
    constexpr std::size_t kMaxEcho = 120;
    if (text.size() <= kMaxEcho) return "'" + text + "'";
    return "'" + text.substr(0, kMaxEcho) + "…' (" + std::to_string(text.size()) + " characters)";
}

}  // namespace desktop
