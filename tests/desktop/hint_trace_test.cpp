// The hint hand is only an addition: a session played with it and without it (--no-hints) gives the
// same trace, and the same screens apart from the hand itself.
#include <gtest/gtest.h>

#include <regex>

#include "run_program.h"

using desktoptest::lines;
using desktoptest::readFile;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

// Into the spa, where a child stops long enough for the hand to show, then the cream dragged onto
// the face; back to the hub and into the makeup activity, stopping again before and after a lens.
// The screens are dumped into the folder given.
std::string session(const TempDir& dir) {
    return "wait 11.5\ntap 384 200\nwait 2\ntap 256 831\nwait 8\ndump " + (dir / "spa.json").string() +
           "\ndrag 140 240 389 651 30\ndown 389 651\ndrag 389 651 395 655 90\nup 395 655\nwait 6\n"
           "key back\nwait 1\ntap 603 575\nwait 6.8\ndump " +
           (dir / "makeup.json").string() + "\ntap 150 190\nwait 6\ntap 715 695\nwait 6\n";
}

std::string withoutHand(std::string dump) {
    return std::regex_replace(dump, std::regex(R"(,?\{"name":"hint_hand"[^{}]*"children":\[\]\})"), "");
}

TEST(HintHand, ASessionPlaysToTheSameTraceWithAndWithoutIt) {
    TempDir with, without;
    for (const TempDir* dir : {&with, &without}) dir->write("session.txt", session(*dir));
    const auto recorded =
        runQuillora({"--headless", "--seed", "3", "--script", (with / "session.txt").string(), "--data-dir",
                     (with / "saves").string(), "--trace", (with / "trace.jsonl").string(), "--record",
                     (with / "session.rec").string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // The recording played back without hints, from its own start lines.
    std::filesystem::copy_file(with / "session.rec", without / "session.rec");
    const auto replay =
        runQuillora({"--headless", "--no-hints", "--script", (without / "session.rec").string(), "--trace",
                     (without / "trace.jsonl").string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;

    const std::string trace = readFile(with / "trace.jsonl");
    EXPECT_NE(trace.find("Cream_playing.mp3"), std::string::npos) << "the cream went on";
    EXPECT_NE(trace.find("texture_change.mp3"), std::string::npos) << "the lens went on";
    EXPECT_EQ(lines(readFile(without / "trace.jsonl")), lines(trace));

    // The plain script once more without hints, for its screens.
    const auto plain =
        runQuillora({"--headless", "--no-hints", "--seed", "3", "--script",
                     (without / "session.txt").string(), "--data-dir", (without / "saves").string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    for (const char* dump : {"spa.json", "makeup.json"}) {
        SCOPED_TRACE(dump);
        const std::string shown = readFile(with / dump);
        EXPECT_NE(shown.find(R"("name":"hint_hand")"), std::string::npos);
        EXPECT_NE(shown.find(R"("visible":true,"z":10000)"), std::string::npos) << "the hand shows";
        const std::string left = readFile(without / dump);
        EXPECT_EQ(left.find("hint_hand"), std::string::npos);
        EXPECT_EQ(withoutHand(shown), left);
    }
}

}  // namespace
