// The repair of a damaged saved game under SIGKILL: the real program starts on a store whose key
// index is damaged (every row still reads) and is killed at a random step of the repair, found by
// the changes it makes in the data folder. The next start (the test's own store) finds every value.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "child_process.h"
#include "engine/storage/key_value_store.h"
#include "run_program.h"
#include "tests/engine/store_file_helpers.h"

namespace fs = std::filesystem;
using desktoptest::readFile;
using desktoptest::TempDir;
using namespace storetest;

namespace {

constexpr int kKillsPerSeed = 50;

// Changes in the folder: files made, written, renamed, removed.
class FolderChanges {
  public:
    explicit FolderChanges(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(fd_, folder.c_str(),
                          IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
    }
    ~FolderChanges() { close(fd_); }
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Waits up to ms for changes; the count so far.
    int count(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) > 0) {
            alignas(inotify_event) char buffer[8192];
            for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
                for (char* at = buffer; at < buffer + n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(at);
                    ++count_;
                    at += sizeof(inotify_event) + event->len;
                }
        }
        return count_;
    }

  private:
    int fd_;
    int count_ = 0;
};

class KilledRepairs : public testing::TestWithParam<int> {};

TEST_P(KilledRepairs, EveryValueTheDamagedFileHeldIsKept) {
    TempDir dir;
    dir.write("short.txt", "wait 0.1\n");
    const fs::path saves = dir / "saves", db = saves / "quillora.db";
    fs::create_directories(saves);
    writeGameStore(db);
    Bytes damaged = fileBytes(db);
    damageKeyIndex(damaged);
    const std::vector<std::string> args{QUILLORA_BINARY, "--headless",
                                        "--script",      (dir / "short.txt").string(),
                                        "--data-dir",    saves.string()};
    std::mt19937 random(GetParam());
    int changesOfARepair = 0, killed = 0;
    for (int run = 0; run <= kKillsPerSeed; ++run) {
        fs::remove_all(saves);
        fs::create_directories(saves);
        writeBytes(db, damaged);
        FolderChanges changes(saves);
        const pid_t pid = childprocess::spawn(args, {}, "/dev/null", (dir / "stderr").string());
        ASSERT_NE(pid, 0);
        int status = 0;
        if (run == 0) {
            // A whole run first: how many changes a repair makes.
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(dir / "stderr");
            changesOfARepair = changes.count(100);
            ASSERT_GT(changesOfARepair, 3);
        } else {
            // Once a random number of those changes has been seen, a random few microseconds more.
            const int at = std::uniform_int_distribution<int>(1, changesOfARepair)(random);
            bool ended = false;
            while (!ended && changes.count(1) < at) ended = waitpid(pid, &status, WNOHANG) == pid;
            if (!ended) {
                std::this_thread::sleep_for(
                    std::chrono::microseconds(std::uniform_int_distribution<int>(0, 500)(random)));
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
            killed += WIFSIGNALED(status) ? 1 : 0;
        }
        const auto store = eng::KeyValueStore::open(db.string());
        ASSERT_EQ(expectGameEntries(*store), "") << "run " << run;
    }
    EXPECT_GT(killed, kKillsPerSeed / 2) << "most runs were still repairing when killed";
    std::printf("%d of %d runs killed in a repair of %d folder changes\n", killed, kKillsPerSeed,
                changesOfARepair);
}

// Four seeds of 50 kills: 200 kills, run side by side by CTest.
INSTANTIATE_TEST_SUITE_P(Seeds, KilledRepairs, testing::Values(1, 2, 3, 4));

}  // namespace
