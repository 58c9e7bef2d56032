#pragma once

#include <string>
#include <string_view>

namespace eng {

// Numbers to and from text in the C locale, whole words only. The standard library's to_chars and
// from_chars where it has them for floating point; the web build's library has them only for whole
// numbers, and there the C library's conversions stand in.

// False unless the whole word is a finite number.
bool readNumber(std::string_view word, double& out);
bool readNumber(std::string_view word, float& out);
// The shortest text that reads back as exactly this float.
std::string shortestText(float value);

}  // namespace eng
