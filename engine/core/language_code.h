#pragma once

#include <string>
#include <string_view>

namespace eng {

// Two lowercase letters from a language tag or locale such as "de", "de-AT" or "de_DE.UTF-8"; empty
// for "C", "POSIX", a three-letter code or nothing.
std::string languageCode(std::string_view tag);

}  // namespace eng
