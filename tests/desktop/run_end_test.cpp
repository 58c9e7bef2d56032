// Every way a run can be asked to end from outside ends it as a closed window does: the dump and the
// trace written, exit code 0, nothing left behind. A signal while a question is up in a message box,
// SIGHUP, and the window destroyed or its connection closed by another X client.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "child_process.h"
#include "run_program.h"
#include "window_checks.h"

namespace fs = std::filesystem;
using childprocess::findProgram;
using childprocess::VirtualDisplay;
using desktoptest::eventually;
using desktoptest::messageBox;
using desktoptest::output;
using desktoptest::readFile;
using desktoptest::Running;
using desktoptest::TempDir;

namespace {

// The exit code (128 + signal when one ended it), or -1 when it still ran after the limit (then it is
// killed, so a hang fails the test instead of stalling it).
int exitOf(pid_t pid) {
    int status = 0;
    if (!eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The start of a file of /proc: a process that ends while it is read makes a stream throw.
std::string procText(const fs::path& path) {
    char buffer[512];
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

// A process that runs (a zombie no longer shows anything).
bool alive(pid_t pid) {
    const std::string stat = procText("/proc/" + std::to_string(pid) + "/stat");
    const auto end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

std::set<pid_t> childrenOf(pid_t parent) {
    std::set<pid_t> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = procText(entry.path() / "stat");
        const auto end = stat.rfind(')');
        long ppid = 0;
        char state = 0;
        if (end != std::string::npos && std::sscanf(stat.c_str() + end + 1, " %c %ld", &state, &ppid) == 2 &&
            ppid == parent)
            out.insert(pid_t(std::stol(name)));
    }
    return out;
}

TEST(QuilloraRunEnd, SighupEndsAHeadlessRunAsSigtermDoes) {
    TempDir dir;
    dir.write("s.txt", "wait 3600\n");
    Running run({"--headless", "--script", (dir / "s.txt").string(), "--data-dir", dir.path().string(),
                 "--trace", (dir / "t.jsonl").string(), "--dump", (dir / "end.json").string()});
    ASSERT_TRUE(
        eventually([&] { return readFile(dir / "t.jsonl").find("\"frame\":60") != std::string::npos; }));
    run.signal(SIGHUP);
    EXPECT_EQ(run.waitFor(30), 0) << run.err();
    EXPECT_NE(readFile(dir / "end.json").find("\"class\""), std::string::npos);
}

// Each test on a virtual X server of its own; without Xvfb and xdotool they are skipped.
class QuilloraWindowEnd : public testing::Test {
  protected:
    void SetUp() override {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty() || findProgram("xdotool").empty()) GTEST_SKIP() << "Xvfb and xdotool are needed";
        server = std::make_unique<VirtualDisplay>(xvfb, (dir / "xvfb.log").string());
        ASSERT_FALSE(server->name().empty()) << "Xvfb did not start:\n" << readFile(dir / "xvfb.log");
    }

    // The game in the window on the main menu, playing the script; its process id.
    pid_t start(const std::string& script, const std::vector<std::string>& more = {}) {
        dir.write("s.txt", script);
        std::vector<std::string> args{QUILLORA_BINARY,
                                      "--screen",
                                      "menu",
                                      "--script",
                                      (dir / "s.txt").string(),
                                      "--data-dir",
                                      dir.path().string(),
                                      "--trace",
                                      (dir / "t.jsonl").string(),
                                      "--dump",
                                      (dir / "end.json").string()};
        args.insert(args.end(), more.begin(), more.end());
        // Mesa's GL driver is unloaded before the leak check runs: its allocations show as leaks of an
        // unknown module that no suppression can name. Memory errors are still caught.
        return childprocess::spawn(
            args, {"DISPLAY=" + server->name(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
            (dir / "out").string(), (dir / "err").string());
    }

    void expectEndedWithItsDump(pid_t pid, const std::string& traced) {
        EXPECT_EQ(exitOf(pid), 0) << readFile(dir / "err");
        EXPECT_NE(readFile(dir / "end.json").find("\"class\""), std::string::npos) << readFile(dir / "err");
        EXPECT_NE(readFile(dir / "t.jsonl").find(traced), std::string::npos) << readFile(dir / "t.jsonl");
    }

    TempDir dir;
    std::unique_ptr<VirtualDisplay> server;
};

TEST_F(QuilloraWindowEnd, ASignalWhileAQuestionIsUpTakesItDownAndEndsTheRun) {
    const struct {
        const char* what;
        std::string script;
        std::vector<std::string> more;
        int signal;
        const char* traced;
    } cases[] = {
        // The back key on the main menu asks whether to leave.
        {"the leave question, SIGTERM",
         "wait 3\nkey back\nwait 3600\n",
         {},
         SIGTERM,
         "host: the player stays"},
        {"the leave question, SIGHUP", "wait 3\nkey back\nwait 3600\n", {}, SIGHUP, "host: the player stays"},
        // The settings panel's share button asks the grown-ups' question first.
        {"the grown-ups' question, SIGTERM",
         "wait 3\ntap 700 566\nwait 3600\n",
         {"--share-link", "https://example.invalid/share"},
         SIGTERM,
         "host: the grown-ups' question was closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t game = start(c.script, c.more);
        ASSERT_GT(game, 0);
        // Once the box's window is on the server, the signal comes. The box is shown by a process of its
        // own, the game's child; any other child the game has then (libdbus forks one as the window
        // opens) is gone by itself, so after the run each has to have gone.
        ASSERT_TRUE(eventually([&] { return !messageBox(server->name()).empty(); }, 600))
            << readFile(dir / "err") << readFile(dir / "t.jsonl");
        const std::set<pid_t> box = childrenOf(game);
        ASSERT_FALSE(box.empty()) << "the box is shown by a process of the game's";
        kill(game, c.signal);
        expectEndedWithItsDump(game, c.traced);
        for (pid_t p : box)
            EXPECT_TRUE(eventually([&] { return !alive(p); }))
                << "the question stayed on screen in process " << p;
        EXPECT_TRUE(eventually([&] { return messageBox(server->name()).empty(); }))
            << "the question stayed on screen";
    }
}

TEST_F(QuilloraWindowEnd, AWindowClosedByAnotherClientEndsTheRun) {
    for (const char* how : {"windowclose", "windowkill"}) {
        SCOPED_TRACE(how);
        const pid_t game = start("wait 3600\n");
        ASSERT_GT(game, 0);
        const std::string x = "DISPLAY=" + server->name() + " ";
        std::string window;
        ASSERT_TRUE(eventually([&] {
            std::istringstream(output(x + "xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null")) >>
                window;
            return !window.empty() && readFile(dir / "t.jsonl").find("the window is up") != std::string::npos;
        })) << readFile(dir / "err");
        output(x + "xdotool " + how + " " + window);
        expectEndedWithItsDump(game, "the window was closed by another program");
    }
}

}  // namespace
