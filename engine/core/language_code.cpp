/*
 * Takes a tag's first two letters unless a third letter follows, so "deu" yields nothing.
 */
#include "engine/core/language_code.h"

#include <cctype>

namespace eng {

std::string languageCode(std::string_view tag) {
    // isalpha is undefined for most negative values, hence the cast.
    const auto letter = [&](std::size_t i) { return std::isalpha(static_cast<unsigned char>(tag[i])) != 0; };
    if (tag.size() < 2 || !letter(0) || !letter(1) || (tag.size() > 2 && letter(2))) return {};
    return {char(std::tolower(static_cast<unsigned char>(tag[0]))),
            char(std::tolower(static_cast<unsigned char>(tag[1])))};
}

}  // namespace eng
