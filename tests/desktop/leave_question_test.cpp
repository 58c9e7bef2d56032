// The leave-the-game question on an X server with no window manager and no zenity: SDL's own message
// box asks it, Escape on the box stays and Return leaves, and nothing is said on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "child_process.h"
#include "run_program.h"
#include "window_checks.h"

namespace fs = std::filesystem;
using childprocess::Background;
using childprocess::findProgram;
using childprocess::VirtualDisplay;
using desktoptest::eventually;
using desktoptest::messageBox;
using desktoptest::output;
using desktoptest::readFile;
using desktoptest::TempDir;
using desktoptest::traceLines;

namespace {

TEST(LeaveQuestion, SdlsOwnMessageBoxAsksWithoutAWindowManagerOrZenity) {
    const std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb not found on PATH (apt-get install xvfb)";
    for (const char* needed : {"xdotool", "xwininfo"})
        ASSERT_FALSE(findProgram(needed).empty())
            << needed << " is needed (scripts/setup.sh test installs it)";
    ASSERT_TRUE(findProgram("zenity").empty()) << "this checks the box SDL draws itself, without zenity";
    TempDir dir;
    VirtualDisplay server(xvfb, (dir / "xvfb.log").string());
    ASSERT_FALSE(server.name().empty()) << readFile(dir / "xvfb.log");
    const std::string x = "DISPLAY=" + server.name() + " ";
    const fs::path trace = dir / "t.jsonl", log = dir / "quillora.log";
    Background game(
        {QUILLORA_BINARY, "--screen", "menu", "--trace", trace.string(), "--data-dir", dir.path().string()},
        {"DISPLAY=" + server.name(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}, log.string());
    ASSERT_TRUE(eventually([&] { return traceLines(trace, "the window is up").size() == 1; }))
        << readFile(log);
    std::string window;
    std::istringstream(output(x + "xdotool search --onlyvisible --class '^quillora$'")) >> window;
    ASSERT_FALSE(window.empty());

    // Escape on the menu asks once the menu takes keys (after its first second: a key before that is
    // dropped); Escape on the box answers "Stay". A key is pressed again only once the last one was
    // dropped: its "key back" line is written when its frame ends, and a frame that asks does not end
    // while the box is up. So no key waits in the window's queue to ask again after the answer.
    std::string box;
    auto ask = [&] {
        std::size_t keys = 0;
        bool pressed = false;
        return eventually([&] {
            if (!(box = messageBox(server.name())).empty()) return true;
            const std::size_t traced = traceLines(trace, "key back").size();
            if (!pressed || traced > keys) {
                keys = traced;
                output(x + "xdotool key --window " + window + " Escape");
                pressed = true;
            }
            return false;
        });
    };
    ASSERT_TRUE(ask()) << readFile(log);
    output(x + "xdotool key --window " + box + " Escape");
    ASSERT_TRUE(eventually([&] { return traceLines(trace, "host: the player stays").size() == 1; }))
        << readFile(log);
    EXPECT_TRUE(eventually([&] { return messageBox(server.name()).empty(); })) << "the box has gone";
    EXPECT_TRUE(game.running());

    // Asked again, Return answers "Leave": the game ends by itself.
    ASSERT_TRUE(ask()) << readFile(log);
    output(x + "xdotool key --window " + box + " Return");
    ASSERT_TRUE(eventually([&] { return !game.running(); })) << readFile(log);
    EXPECT_EQ(traceLines(trace, "host: the player leaves the game").size(), 1u);
    EXPECT_EQ(readFile(log), "") << "no warning";
}

}  // namespace
