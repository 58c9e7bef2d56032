#include "engine/core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

#if !defined(__cpp_lib_to_chars)
// strtod and strtof want a terminated string and may not run past the word.
template <typename T, typename Convert>
bool readWith(std::string_view word, T& out, Convert convert) {
    // from_chars takes no "+", no leading space and no hexadecimal.
    if (word.empty() || word.size() > 63 || word.front() == ' ' || word.front() == '+' ||
        word.find_first_of("xX") != std::string_view::npos)
        return false;
    char text[64];
    std::memcpy(text, word.data(), word.size());
    text[word.size()] = '\0';
    char* end = nullptr;
    const T value = convert(text, &end);
    if (end != text + word.size()) return false;
    out = value;
    return true;
}
#endif

}  // namespace

bool readNumber(std::string_view word, double& out) {
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size() && std::isfinite(out);
#else
    return readWith(word, out, [](const char* t, char** e) { return std::strtod(t, e); }) &&
           std::isfinite(out);
#endif
}

bool readNumber(std::string_view word, float& out) {
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && end == word.data() + word.size() && std::isfinite(out);
#else
    return readWith(word, out, [](const char* t, char** e) { return std::strtof(t, e); }) &&
           std::isfinite(out);
#endif
}

std::string shortestText(float value) {
#if defined(__cpp_lib_to_chars)
    std::array<char, 32> text{};
    auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), ec == std::errc{} ? end : text.data());
#else
    if (!std::isfinite(value)) return {};
    // The fewest significant digits that read back exactly, then, as to_chars does, the shorter of
    // the plain and the exponent form (the plain one when both are as long).
    char scientific[32] = "", plain[64] = "";
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
        if (std::strtof(scientific, nullptr) == value) {
            const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
            std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), double(value));
            break;
        }
    }
    return std::strlen(plain) <= std::strlen(scientific) ? plain : scientific;
#endif
}

}  // namespace eng
