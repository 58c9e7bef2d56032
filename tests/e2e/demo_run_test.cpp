// The real program's built-in demo, as a person without a display runs it: a whole visit through
// every screen of the game, read back from the trace it writes beside its screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/desktop/run_program.h"

namespace fs = std::filesystem;
using desktoptest::lines;
using desktoptest::readFile;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

// The "text" of a trace line of that kind, or empty.
std::string textOf(const std::string& line, const std::string& kind) {
    if (line.find("\"kind\":\"" + kind + "\"") == std::string::npos) return {};
    const auto at = line.find("\"text\":\"");
    return at == std::string::npos ? std::string() : line.substr(at + 8, line.rfind('"') - at - 8);
}

// The screen each scene line enters ("run X", "replace X", "transition Kind X"); arrivals are the
// same screens again.
std::vector<std::string> screensEntered(const std::vector<std::string>& trace) {
    std::vector<std::string> screens;
    for (const std::string& l : trace) {
        const std::string text = textOf(l, "scene");
        if (text.empty() || text.rfind("arrive ", 0) == 0) continue;
        screens.push_back(text.substr(text.rfind(' ') + 1));
    }
    return screens;
}

TEST(Demo, TheWholeVisitEntersEveryScreenInOrderAndFinishesTheSpa) {
    TempDir dir;
    // No display and no script: the demo, into the working folder's quillora-demo unless told.
    const auto r = runQuillora({"--out", (dir / "demo").string()}, {}, {"DISPLAY=", "WAYLAND_DISPLAY="});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const fs::path trace = dir / "demo" / "trace.jsonl";
    for (const fs::path& said : {dir / "demo", dir / "demo" / "contact-sheet.png", trace})
        EXPECT_NE(r.out.find(said.string()), std::string::npos) << "says where " << said << ":\n" << r.out;
    ASSERT_TRUE(fs::exists(trace));
    const std::vector<std::string> events = lines(readFile(trace));

    const std::vector<std::string> expected{
        "Loading_Screen", "HelloWorld",          "HelloWorld",  // the language chosen rebuilds the menu
        "level_screen",   "spa_screen_playarea", "level_screen", "Makeup_screen_playarea",
        "level_screen",   "Dressup_playarea",    "level_screen", "Description_screen",
        "HelloWorld"};
    EXPECT_EQ(screensEntered(events), expected);

    bool languageStored = false, unlocked = false, spaDone = false, spaBackThroughPanel = false;
    for (const std::string& l : events) {
        const std::string store = textOf(l, "store"), log = textOf(l, "log"), scene = textOf(l, "scene");
        languageStored |= store.rfind("set set_language ", 0) == 0;
        unlocked |= store == "set chack_lock_level 2";
        // After its fifteenth step the spa waits for a sixteenth tool that does not exist.
        spaDone |= log == "tool_needto_use =16";
        spaBackThroughPanel |= scene == "transition PageTurnBackward level_screen";
        const std::string warning = textOf(l, "warning") + textOf(l, "error");
        EXPECT_TRUE(warning.empty()) << l;
    }
    EXPECT_TRUE(languageStored);
    EXPECT_TRUE(spaDone);
    EXPECT_TRUE(spaBackThroughPanel);
    EXPECT_TRUE(unlocked);

    std::size_t screenshots = 0;
    for (const auto& entry : fs::directory_iterator(dir / "demo"))
        screenshots += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_GE(screenshots, 25u) << "a screenshot at each milestone";
    EXPECT_GT(fs::file_size(dir / "demo" / "contact-sheet.png"), 10'000u);
}

}  // namespace
