// What a new user types first: the short help flag, a language code, an output folder that cannot
// be made. Each answer names the right thing and says what to do.
#include <gtest/gtest.h>

#include "run_program.h"

using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

// Compared as one string with both the help and the refusal message, so a new language has to be
// added here too, in the same order and with the same separators.
constexpr const char* kCodes = "ar, zh, en, fr, de, ja, ko, ru, es";

TEST(QuilloraFirstSteps, DashHIsTheHelpAndTheHelpListsTheLanguageCodes) {
    const auto shortFlag = runQuillora({"-h"});
    ASSERT_EQ(shortFlag.exitCode, 0) << shortFlag.err;
    EXPECT_EQ(shortFlag.out, runQuillora({"--help"}).out);
    EXPECT_NE(shortFlag.out.find("show this list (also -h)\n"), std::string::npos) << shortFlag.out;
    EXPECT_NE(shortFlag.out.find("Languages for --language: " + std::string(kCodes) + ".\n"),
              std::string::npos)
        << shortFlag.out;
}

TEST(QuilloraFirstSteps, AnUnknownLanguageCodeIsRefusedNamingTheCodes) {
    // "it" has the form of a code but is not in the list, and "EN" shows that case matters.
    for (const char* code : {"xx", "it", "EN", "english"}) {
        const auto r = runQuillora({"--headless", "--language", code});
        EXPECT_EQ(r.exitCode, 2) << code;
        EXPECT_NE(r.err.find("--language must be one of " + std::string(kCodes)), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("got '" + std::string(code) + "'"), std::string::npos) << r.err;
    }
}

TEST(QuilloraFirstSteps, AnOutputFolderThatCannotBeMadeIsBlamedItself) {
    TempDir dir;
    dir.write("file", "");
    // Neither folder can be made even by root: /proc takes no new folders, and the other path has
    // a plain file as its parent.
    for (const std::string& out : {std::string("/proc/nope"), (dir / "file" / "shots").string()}) {
        const auto r = runQuillora({"--headless", "--out", out, "--data-dir", dir.path().string()});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("cannot make the folder for the demo's screenshots " + out), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("choose another with --out"), std::string::npos) << r.err;
        // The folder is the cause, so a complaint about a trace would send the user after the
        // wrong thing.
        EXPECT_EQ(r.err.find("trace"), std::string::npos) << r.err;
    }
}

}  // namespace
