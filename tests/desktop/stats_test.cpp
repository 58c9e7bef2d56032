// --stats and --frames on the real binary, and the trace file kept whole when the program crashes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "desktop/frame_stats.h"
#include "desktop/trace_file.h"
#include "run_program.h"

using desktoptest::readFile;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

TEST(QuilloraStats, ARunEndsAfterItsFramesAndReportsTimesCallsUploadsAndMemory) {
    TempDir dir;
    dir.write("s.txt", "wait 2\nshot a.png\n");
    const auto r =
        runQuillora({"--headless", "--stats", "--frames", "150", "--script", (dir / "s.txt").string(),
                     "--data-dir", dir.path().string(), "--screen", "menu"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // 2 s of waiting is 120 frames; the screenshot is drawn once; the limit is not reached.
    EXPECT_NE(r.err.find("quillora stats: 120 frames, 1 drawn"), std::string::npos) << r.err;
    for (const char* part : {"update, every frame: median ", "draw, 1 drawn frame: median ",
                             "update + draw, every frame: median ", "99th percentile ",
                             "texture uploads per frame", "draw calls per drawn frame", "first frame drawn ",
                             // Headless, images decode as they are asked for: no frame ever waits.
                             "waits for images, the last picture up: 0\n"})
        EXPECT_NE(r.err.find(part), std::string::npos) << part << " missing:\n" << r.err;
    // The peak is counted in mebibytes, as the notes' figures are.
    std::smatch peak;
    ASSERT_TRUE(std::regex_search(r.err, peak, std::regex(R"(peak memory: ([0-9.]+) MiB\n)"))) << r.err;
    EXPECT_GT(std::stod(peak[1]), 5.0) << r.err;
    // The worst frame names its screen: the menu was built before the first frame, so it is the menu.
    std::smatch update, total;
    ASSERT_TRUE(std::regex_search(
        r.err, update, std::regex(R"(update, every frame: .*worst ([0-9.]+) ms \(frame [0-9]+, \w+\))")))
        << r.err;
    // Every frame counts, drawn or not: no frame's update and draw together take less than its update.
    ASSERT_TRUE(
        std::regex_search(r.err, total, std::regex(R"(update \+ draw, every frame: .*worst ([0-9.]+) ms)")))
        << r.err;
    EXPECT_GE(std::stod(total[1]), std::stod(update[1])) << r.err;

    const auto limited = runQuillora({"--headless", "--stats", "--frames", "30", "--script",
                                      (dir / "s.txt").string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(limited.exitCode, 0) << limited.err;
    EXPECT_NE(limited.err.find("quillora stats: 30 frames"), std::string::npos) << limited.err;
}

TEST(QuilloraStats, WithoutTheFlagNothingIsPrinted) {
    TempDir dir;
    dir.write("s.txt", "wait 0.5\n");
    const auto r =
        runQuillora({"--headless", "--script", (dir / "s.txt").string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err.find("quillora stats"), std::string::npos) << r.err;
}

// The figures say what they measure: a window's frames are all drawn; the time a message box waits
// for a person (the leave question) is no frame's, and is told apart.
TEST(QuilloraStats, TheTimeAMessageBoxWaitsForAnAnswerIsNoFramesTime) {
    desktop::FrameStats stats;
    stats.setScreen("HelloWorld");
    for (int i = 0; i < 9; ++i) {
        stats.frameUpdated(0.002);
        stats.frameDrawn(0.003, 5);
    }
    // The back key's frame asks whether to leave; the person answers after 1.7 s.
    stats.answerAwaited(1.7);
    stats.frameUpdated(1.704);
    stats.frameDrawn(0.003, 5);
    const std::string report = stats.report();
    for (const char* line :
         {"quillora stats: 10 frames, 10 drawn\n",
          "  update: median 2.00 ms, 99th percentile 4.00 ms, worst 4.00 ms (frame 10, HelloWorld)\n",
          "  update + draw: median 5.00 ms, 99th percentile 7.00 ms, worst 7.00 ms (frame 10, HelloWorld)\n",
          "  frames over 16.7 ms: 0\n",
          "  waits for a person's answer, counted in no frame: 1, 1700.00 ms in all, the longest 1700.00 "
          "ms\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "missing:\n" << report;
}

// A window's frames over the budget are put down to what made them late: the frame's own drawing, the
// threads beside it on the core, its screen changing, a wait for images.
TEST(QuilloraStats, EachFrameOverTheBudgetIsPutDownToItsCause) {
    desktop::ThreadCpu now;
    desktop::FrameStats stats([&] { return now; });
    // One frame: update and draw taking these (ms of wall time), while the threads used these CPU ms.
    const auto frame = [&](double update, double draw, double present, desktop::ThreadCpu used) {
        stats.frameStarting();
        now.frame += used.frame / 1000;
        now.decoders += used.decoders / 1000;
        now.sound += used.sound / 1000;
        now.other += used.other / 1000;
        stats.frameUpdated(update / 1000);
        stats.frameWaiting(false);
        stats.frameDrawn(draw / 1000, 5, present / 1000);
    };
    stats.setScreen("HelloWorld");
    frame(1, 9, 8, {10, 0, 0, 0});
    frame(1, 20, 18, {21, 0, 0, 0});      // drawing: its present
    frame(1, 18, 4, {19, 0, 0, 0});       // drawing: the tree
    frame(1, 17, 15, {15, 3, 0, 0});      // 3 ms of decoding took it over
    frame(1, 16.4, 15, {16.4, 0, 1, 0});  // the sound thread
    frame(6, 12, 10, {18, 0, 0, 0});      // its update
    stats.setScreen("to level_screen");
    frame(3, 25, 23, {28, 0, 0, 0});  // the transition's first frame
    frame(1, 9, 8, {10, 0, 0, 0});
    frame(1, 17, 15, {9, 0, 0, 0});  // the core was elsewhere half of it
    // A call that waits for the hub's images, with decoders and the frame loop sharing the core.
    stats.frameStarting();
    now.frame += 0.015;
    now.decoders += 0.004;
    stats.frameUpdated(0.019);
    stats.frameWaiting(true);
    now.decoders += 0.020;
    stats.frameStarting();
    now.frame += 0.002;
    stats.frameUpdated(0.002);
    stats.frameWaiting(false);
    stats.frameDrawn(0.009, 5, 0.008);
    const std::string report = stats.report();
    for (
        const char* line :
        {"  frames over 16.7 ms by cause:\n",
         "    drawing: the present (GL driver, llvmpipe, swap): 1, worst 21.00 ms (frame 2) (HelloWorld 1)\n",
         "    drawing: the scene's tree: 1, worst 19.00 ms (frame 3) (HelloWorld 1)\n",
         "    the image decoders' CPU: 1, worst 18.00 ms (frame 4) (HelloWorld 1)\n",
         "    the sound thread's CPU: 1, worst 17.40 ms (frame 5) (HelloWorld 1)\n",
         "    the update: 1, worst 18.00 ms (frame 6) (HelloWorld 1)\n",
         "    a transition's first frame (the screen built, the one left pictured): 1, worst 28.00 ms (frame "
         "7) "
         "(to level_screen 1)\n",
         "    off the core (another program, or waiting for the X server): 1, worst 18.00 ms (frame 9) (to "
         "level_screen 1)\n",
         "    a call of a wait for images, the last picture up (the outgoing screen captured then): 1, worst "
         "19.00 ms (frame 10) (to level_screen 1)\n",
         "    their time: update 0.03 s, the scene's tree 0.03 s, the present 0.10 s; beside them, image "
         "decoders 0.01 s, sound 0.00 s, other threads 0.00 s, off the core 0.01 s\n",
         "  frames over 16.7 ms: 8 (HelloWorld 5, to level_screen 3)\n",
         "CPU in it: the frame loop's 17.00 ms, image decoders 24.00 ms, sound 0.00 ms, other 0.00 ms)\n",
         "  CPU by thread: the frame loop's 0.16 s, image decoders 0.03 s, sound 0.00 s, other 0.00 s\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "missing:\n" << report;
}

TEST(TraceFile, LinesWaitForTheFlushAndACrashStillWritesThem) {
    TempDir dir;
    const std::string file = (dir / "t.jsonl").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        desktop::TraceFile trace;
        if (!trace.open(file)) _exit(3);
        trace.append("{\"frame\":1}");
        trace.flush();
        trace.append("{\"frame\":2}");
        // Not yet written: one write per frame, not per line.
        if (readFile(file) != "{\"frame\":1}\n") _exit(4);
        raise(SIGABRT);
        _exit(5);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGABRT) << "the crash handler passes the signal on";
    EXPECT_EQ(readFile(file), "{\"frame\":1}\n{\"frame\":2}\n");
}

}  // namespace
