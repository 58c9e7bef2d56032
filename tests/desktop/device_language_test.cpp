// The device language the game sees: the system locale, unless --language says otherwise. The main
// menu's title image is chosen from it.
#include <gtest/gtest.h>

#include <array>
#include <regex>

#include "run_program.h"

using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

std::string menuTitle(const std::vector<std::string>& args, const std::string& lang) {
    TempDir dir;
    std::vector<std::string> all{"--headless", "--script", "-", "--data-dir", dir.path().string()};
    all.insert(all.end(), args.begin(), args.end());
    // Past the loading screen, on the main menu.
    const auto r = runQuillora(all, "wait 10.5\ndump -\n", {"LANG=" + lang, "LC_ALL="});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::smatch m;
    return std::regex_search(r.out, m, std::regex("Language_title_[0-9]+\\.png")) ? m.str() : std::string();
}

TEST(QuilloraDeviceLanguage, ComesFromTheLocaleAndTheFlagOverridesIt) {
    const std::string german = menuTitle({}, "de_DE.UTF-8");
    const std::string english = menuTitle({}, "en_GB.UTF-8");
    ASSERT_FALSE(german.empty());
    EXPECT_NE(german, english);
    EXPECT_EQ(menuTitle({"--language", "de"}, "en_GB.UTF-8"), german);
    EXPECT_EQ(menuTitle({"--language", "en"}, "de_DE.UTF-8"), english);
    // A locale that names no language leaves the game's default, English.
    EXPECT_EQ(menuTitle({}, "C"), english);
}

}  // namespace
