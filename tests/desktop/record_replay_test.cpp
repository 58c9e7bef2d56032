// A session recorded with --record is a script that --script plays back to the very same trace: the
// recording keeps the seed, the device language, the saved game it started from and the frame of
// every touch and key.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace fs = std::filesystem;
using desktoptest::lines;
using desktoptest::readFile;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

// Into the hub, the dress-up unlock, the spa's first step (the cream dragged from the panel onto the
// face and rubbed in), an eye lens put on in the makeup activity, and back.
constexpr const char* kSession =
    "wait 11.5\ntap 384 200\nwait 2\ntap 256 400\nwait 1.5\ntap 293 391\nwait 1\n"
    "tap 256 831\nwait 2.5\ndrag 140 240 389 651 30\ndown 389 651\ndrag 389 651 395 655 90\nwait 2\n"
    "key back\nwait 1\ntap 603 575\nwait 2.5\ntap 150 190\nwait 0.9\ntap 715 695\nwait 1\n"
    "down 60 960\nmove 61 961\nup 61 961\nwait 2\n";

TEST(RecordReplay, ARecordedSessionReplaysToTheSameTraceOnItsOwnSavedGame) {
    TempDir dir;
    const std::vector<std::string> home{"XDG_DATA_HOME=" + (dir / "home").string(),
                                        "HOME=" + (dir / "home").string()};
    dir.write("session.txt", kSession);
    // A first run leaves a saved game (first-run entries, a language), the recorded one starts from it.
    dir.write("first.txt", "wait 11.5\ntap 80 170\nwait 1.5\ntap 580 570\nwait 0.5\n");
    const auto first = runQuillora(
        {"--headless", "--script", (dir / "first.txt").string(), "--data-dir", (dir / "saves").string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto recorded =
        runQuillora({"--headless", "--script", (dir / "session.txt").string(), "--data-dir",
                     (dir / "saves").string(), "--language", "de", "--trace",
                     (dir / "recorded.jsonl").string(), "--record", (dir / "bug.txt").string()},
                    {}, home);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string recording = readFile(dir / "bug.txt");
    for (const char* line : {"language de", "store set_language 6", "store temp 1", "at 692 up 384 200"})
        EXPECT_NE(recording.find(std::string("\n") + line + "\n"), std::string::npos) << line << " in\n"
                                                                                      << recording;

    // Played back elsewhere (no saved game of its own, another language), without any flag but --script.
    const auto replay = runQuillora(
        {"--headless", "--script", (dir / "bug.txt").string(), "--trace", (dir / "replay.jsonl").string()},
        {}, home);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const auto want = lines(readFile(dir / "recorded.jsonl")), got = lines(readFile(dir / "replay.jsonl"));
    ASSERT_GT(want.size(), 500u);
    // What the session did: the cream went on in the spa, the lens on in the makeup activity.
    const std::string recordedTrace = readFile(dir / "recorded.jsonl");
    EXPECT_NE(recordedTrace.find("Cream_playing.mp3"), std::string::npos);
    EXPECT_NE(recordedTrace.find("Makeup_screen_playarea"), std::string::npos);
    EXPECT_EQ(got, want);
    // The recorded unlock and language were played on a store of the replay's own.
    EXPECT_FALSE(fs::exists(dir / "home")) << "the replay wrote into the player's own data folder";
}

TEST(RecordReplay, TheRandomPlayersSessionReplaysToTheSameTrace) {
    TempDir dir;
    const auto played =
        runQuillora({"--headless", "--monkey", "90", "--seed", "11", "--trace",
                     (dir / "played.jsonl").string(), "--record", (dir / "monkey.txt").string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_NE(played.out.find("played 90.0 s of game time in 5400 frames"), std::string::npos) << played.out;
    const auto replay = runQuillora({"--headless", "--script", (dir / "monkey.txt").string(), "--trace",
                                     (dir / "replay.jsonl").string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(lines(readFile(dir / "replay.jsonl")), lines(readFile(dir / "played.jsonl")));
}

TEST(RecordReplay, FramesOfOtherLengthsAndTheirEventsReplayExactly) {
    // What a window records: real frame steps, and several events in one frame.
    TempDir dir;
    dir.write("window.txt",
              "seed 5\nlanguage fr\ndt 1 0.0171\ndt 300 0.25\ndt 301 0.0159999993\nat 702 down 384 200\n"
              "at 702 up 384 200\ndt 760 0.0333333351\nat 800 key back\nuntil 900\ntap 10 10\n");
    const auto r = runQuillora(
        {"--headless", "--script", (dir / "window.txt").string(), "--trace", (dir / "t.jsonl").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string trace = readFile(dir / "t.jsonl");
    // 299 frames of 0.0171 s and one of 0.25 s: the loading screen's 10 s run out in frame 590. The
    // down and up handed over before frame 702 both reach it; the hub moves in for 60 frames of 1/60 s,
    // and the back key reaches it in the first frame of 1/30 s after it arrived.
    for (const char* line :
         {"{\"frame\":590,\"kind\":\"scene\",\"text\":\"replace HelloWorld\"}",
          "{\"frame\":701,\"kind\":\"input\",\"text\":\"touch up 384.00 200.00\"}",
          "{\"frame\":702,\"kind\":\"scene\",\"text\":\"transition MoveInLeft level_screen\"}",
          "{\"frame\":762,\"kind\":\"scene\",\"text\":\"arrive level_screen\"}",
          "{\"frame\":800,\"kind\":\"scene\",\"text\":\"replace HelloWorld\"}",
          // The ordinary lines after `until 900` run from frame 901 on.
          "{\"frame\":900,\"kind\":\"input\",\"text\":\"touch down 10.00 10.00\"}"})
        EXPECT_NE(trace.find(line), std::string::npos) << line;
}

TEST(RecordReplay, RecordedFramesThatGoBackOrHavePassedAreErrors) {
    TempDir dir;
    dir.write("back.txt", "at 9 down 1 1\nat 3 up 1 1\n");
    const auto back = runQuillora(
        {"--headless", "--script", (dir / "back.txt").string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(back.exitCode, 2);
    EXPECT_NE(back.err.find("back.txt:2: frame 3 comes after frame 9"), std::string::npos) << back.err;
    dir.write("passed.txt", "wait 1\nat 30 down 1 1\n");
    const auto passed = runQuillora(
        {"--headless", "--script", (dir / "passed.txt").string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(passed.exitCode, 1);
    EXPECT_NE(passed.err.find("passed.txt:2: frame 30 has passed"), std::string::npos) << passed.err;
}

}  // namespace
