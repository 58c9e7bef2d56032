// The device language the game is given comes from the system's locale (the desktop) or the
// browser's languages (the page): two lowercase letters, or nothing where the tag names none.
#include <gtest/gtest.h>

#include "engine/core/language_code.h"

namespace {

TEST(LanguageCode, TakesTheTwoLettersATagStartsWithAndNothingElse) {
    const struct {
        const char* tag;
        const char* code;
    } cases[] = {
        {"de", "de"},    {"DE", "de"},       {"de-AT", "de"}, {"de_DE.UTF-8", "de"},
        {"pt_BR", "pt"}, {"en.UTF-8", "en"}, {"C", ""},       {"C.UTF-8", ""},
        {"POSIX", ""},   {"fil", ""},        {"", ""},        {"d", ""},
        {"1a", ""},      {"a1", ""},         {"-de", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::languageCode(c.tag), c.code) << c.tag;
}

}  // namespace
