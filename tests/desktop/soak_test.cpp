// The random player for 20 minutes of game time, on the real binary (the sanitizer build in CI),
// with several seeds: no crash and no sanitizer report, every screen a player can reach visited,
// nothing left behind by a screen once it is left, and after every burst of events in one frame (back
// keys with presses, downs without ups, ups without downs) the game still answering: a freeze ends the
// run with exit code 3.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "desktop/screens.h"
#include "run_program.h"

using desktoptest::lines;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

constexpr double kSeconds = 20 * 60;
// The heap may differ by a few allocations between two entries of a screen (a longer log line, a
// different random pick); a screen that left anything behind at each visit would grow by far more.
constexpr double kHeapSlackMiB = 0.0625;

class Soak : public testing::TestWithParam<int> {};

TEST_P(Soak, TwentyMinutesOfRandomPlayVisitEveryScreenAndLeaveNothingBehind) {
    TempDir dir;
    const auto r = runQuillora({"--headless", "--monkey", std::to_string(kSeconds), "--seed",
                                std::to_string(GetParam()), "--data-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 4000);
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err.substr(0, 4000);
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err.substr(0, 4000);

    const std::vector<std::string> out = lines(r.out);
    ASSERT_FALSE(out.empty());
    const std::vector<std::string> screens = desktop::playedScreenClasses();
    const std::string summary = out.front();
    EXPECT_NE(summary.find("played 1200.0 s of game time"), std::string::npos) << summary;
    EXPECT_NE(summary.find(std::to_string(screens.size()) + " of " + std::to_string(screens.size()) +
                           " screens visited"),
              std::string::npos)
        << summary;
    std::smatch bursts;
    ASSERT_TRUE(
        std::regex_search(summary, bursts,
                          std::regex("(\\d+) bursts of (\\d+) events in one frame or two\\); after "
                                     "(\\d+) bursts the game answered a back key and a tap within 2 s")))
        << summary;
    EXPECT_GE(std::stoi(bursts[1]), 20) << summary;
    EXPECT_EQ(bursts[3], bursts[1]) << summary;

    const std::regex figures(
        "quillora: screen (\\w+): (\\d+) visits; nodes alive at entry (\\d+) first, (\\d+) to (\\d+); heap "
        "at entry [0-9.]+ MiB first; besides the images and sounds kept, at most ([0-9.]+) MiB in the first "
        "half of the run and ([0-9.]+) MiB in the second");
    int screensReported = 0;
    for (const std::string& l : out) {
        std::smatch m;
        if (!std::regex_match(l, m, figures)) continue;
        ++screensReported;
        // Every entry of a screen finds as many nodes alive as the first: the screen before it, its
        // popups and its effects all went with their scene.
        EXPECT_EQ(m[4], m[3]) << l;
        EXPECT_EQ(m[5], m[3]) << l;
        // The images and sounds kept for reuse aside, the heap a screen finds is no bigger late in the
        // run than early (a screen seen only early, as the loading screen, has nothing to compare).
        const double early = std::stod(m[6]), late = std::stod(m[7]);
        if (early > 0 && late > 0) {
            EXPECT_LE(late - early, kHeapSlackMiB) << l;
        }
    }
    EXPECT_EQ(screensReported, int(screens.size())) << r.out;
    std::printf("%s\n", r.out.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, testing::Values(1, 2, 3));

}  // namespace
