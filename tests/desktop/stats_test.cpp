// --stats and --frames on the real binary, and the trace file kept whole when the program crashes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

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
    for (const char* part :
         {"update: median ", "draw: median ", "99th percentile ", "texture uploads per frame",
          "draw calls per drawn frame", "peak memory: ", "first frame drawn ",
          // Headless, images decode as they are asked for: no frame ever waits.
          "waits for images, the last picture up: 0\n"})
        EXPECT_NE(r.err.find(part), std::string::npos) << part << " missing:\n" << r.err;
    // The worst frame names its screen: the menu was built before the first frame, so it is the menu.
    EXPECT_TRUE(std::regex_search(r.err, std::regex(R"(update: .*worst [0-9.]+ ms \(frame [0-9]+, \w+\))")))
        << r.err;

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
