// The saved game under SIGKILL: the real program, on one data folder, is killed at random moments
// while the player switches the sound, chooses languages and unlocks the dress-up activity. After
// each kill the store opens and holds, all together, either what it held after the last flush the
// run is known to have made or what the next flush wrote: never a part of one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "engine/storage/key_value_store.h"
#include "run_program.h"

namespace fs = std::filesystem;
using desktoptest::lines;
using desktoptest::readFile;
using desktoptest::TempDir;

namespace {

using Entries = std::map<std::string, int>;
constexpr const char* kKeys[] = {"temp", "temp2", "set_language", "chack_lock_level"};
constexpr int kKillsPerSeed = 50;

// Canvas points of the grid of the language popup, buttons 1 to 11.
constexpr float kLanguage[11][2] = {{180, 740}, {380, 740}, {580, 740}, {180, 570}, {380, 570}, {580, 570},
                                    {180, 400}, {380, 400}, {580, 400}, {180, 240}, {380, 240}};

// Sound off and on again in the main menu's panel, every language in turn, the unlock on the hub,
// and the languages again.
std::string playerScript() {
    std::ostringstream s;
    s << "wait 11.2\n";
    const auto sound = [&] { s << "tap 700 440\nwait 1.05\n"; };
    const auto languages = [&](int from, int to) {
        for (int n = from; n <= to; ++n) {
            s << "tap 80 170\nwait 1.05\ntap " << kLanguage[n - 1][0] << " " << kLanguage[n - 1][1]
              << "\nwait 0.1\n";
            if (n % 4 == 0) {
                s << "wait 1\n";
                sound();
                sound();
            }
        }
    };
    sound();
    sound();
    languages(1, 6);
    s << "wait 1\ntap 384 200\nwait 1.2\ntap 256 400\nwait 0.3\ntap 293 391\nwait 0.3\nkey back\nwait 0.1\n";
    languages(7, 11);
    languages(1, 11);
    return s.str();
}

Entries readStore(const fs::path& file) {
    Entries e;
    const auto store = eng::KeyValueStore::open(file.string());
    for (const char* key : kKeys) e[key] = store->getInteger(key);
    return e;
}

// The flushes of a run, in order, each with the entries it wrote; read from its trace, which the
// program writes once a frame, so a killed run's trace may lack its last frame.
std::vector<Entries> flushesIn(const std::string& trace) {
    std::vector<Entries> flushes;
    Entries pending;
    for (const std::string& l : lines(trace)) {
        if (l.find("\"kind\":\"store\"") == std::string::npos || l.back() != '}') continue;
        const auto text = l.substr(l.find("\"text\":\"") + 8);
        std::istringstream words(text.substr(0, text.find('"')));
        std::string word, key;
        int value = 0;
        words >> word;
        if (word == "set" && words >> key >> value) {
            pending[key] = value;
        } else if (word == "flush") {
            flushes.push_back(pending);
            pending.clear();
        }
    }
    return flushes;
}

// The count of store lines the trace file has reached, read as it grows.
class StoreLines {
  public:
    explicit StoreLines(const fs::path& file) : file_(file) {}
    std::size_t count() {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(std::streamoff(read_));
        std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        read_ += more.size();
        pending_ += more;
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1))
            if (pending_.substr(0, end).find(kStore) != std::string::npos) ++count_;
        return count_;
    }

  private:
    static constexpr const char* kStore = "\"kind\":\"store\"";
    fs::path file_;
    std::size_t read_ = 0, count_ = 0;
    std::string pending_;
};

Entries after(Entries held, const std::vector<Entries>& flushes, std::size_t count) {
    for (std::size_t i = 0; i < count && i < flushes.size(); ++i)
        for (const auto& [k, v] : flushes[i]) held[k] = v;
    return held;
}

std::string show(const Entries& e) {
    std::string s;
    for (const auto& [k, v] : e) s += k + "=" + std::to_string(v) + " ";
    return s;
}

class KilledRuns : public testing::TestWithParam<int> {};

TEST_P(KilledRuns, EveryKeyHoldsItsOldOrItsNewValue) {
    TempDir dir;
    dir.write("player.txt", playerScript());
    const fs::path db = dir / "saves" / "quillora.db", trace = dir / "t.jsonl";
    std::mt19937 random(GetParam());
    // Two whole runs first: the first launch, then the run every later one repeats until its kill,
    // whose flushes are the measure for the kills.
    std::vector<Entries> reference;
    std::size_t referenceStoreLines = 0;
    Entries held = readStore(db);
    int killed = 0, aheadOfTrace = 0;
    for (int run = 0; run < kKillsPerSeed + 2; ++run) {
        fs::remove(trace);
        std::vector<std::string> args{QUILLORA_BINARY, "--headless",
                                      "--script",      (dir / "player.txt").string(),
                                      "--data-dir",    (dir / "saves").string(),
                                      "--trace",       trace.string()};
        const pid_t pid = childprocess::spawn(args, {}, "/dev/null", (dir / "stderr").string());
        ASSERT_NE(pid, 0);
        int status = 0;
        if (run < 2) {
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(dir / "stderr");
            held = readStore(db);
            if (run == 1) {
                reference = flushesIn(readFile(trace));
                referenceStoreLines = StoreLines(trace).count();
            }
            continue;
        }
        // A moment chosen by the game's progress, not by the clock (machines and sanitizers differ):
        // once a random number of the reference run's store lines are in the trace, a random few
        // milliseconds more, which the next frames and flushes fill.
        const std::size_t lines =
            std::uniform_int_distribution<std::size_t>(0, referenceStoreLines - 1)(random);
        StoreLines progress(trace);
        bool ended = false;
        while (!ended && progress.count() < lines) {
            ended = waitpid(pid, &status, WNOHANG) == pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!ended) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30'000)(random)));
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        killed += WIFSIGNALED(status) ? 1 : 0;

        // Each run makes the same flushes as the reference run: those its trace shows have committed;
        // the next may have too, in the frame whose trace the kill cut off.
        const std::vector<Entries> traced = flushesIn(readFile(trace));
        ASSERT_LE(traced.size(), reference.size());
        for (std::size_t i = 0; i < traced.size(); ++i) ASSERT_EQ(traced[i], reference[i]) << "flush " << i;
        const Entries old = after(held, reference, traced.size()),
                      next = after(held, reference, traced.size() + 1);
        const Entries now = readStore(db);
        EXPECT_TRUE(now == old || now == next)
            << "run " << run << ": the store holds " << show(now)
            << "\nafter the flushes traced: " << show(old) << "\nafter one more: " << show(next);
        if (now != old && now == next) ++aheadOfTrace;
        held = now;
    }
    for (const auto& entry : fs::directory_iterator(dir / "saves"))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << "a kill left a file the store could not read: " << entry.path();
    EXPECT_EQ(held.at("chack_lock_level"), 2) << "the runs got as far as the unlock";
    EXPECT_GT(killed, kKillsPerSeed / 2) << "most runs were still playing when killed";
    std::printf("%d of %d runs killed (the rest had ended); in %d the store was a flush ahead of the trace\n",
                killed, kKillsPerSeed, aheadOfTrace);
}

// Four seeds of 50 kills: 200 kills, run side by side by CTest.
INSTANTIATE_TEST_SUITE_P(Seeds, KilledRuns, testing::Values(1, 2, 3, 4));

}  // namespace
