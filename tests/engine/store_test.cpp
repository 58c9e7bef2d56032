/*
 * Checks that integers flushed to a KeyValueStore survive reopening, a killed writer, damaged
 * files, a foreign table and a file locked elsewhere, and that a store without a usable folder
 * still works. Each test builds its own harness, brings a file or folder into the state in
 * question, opens a store on it and reads values back. A value counts as saved once a later open
 * of the same file returns it. Problems are observed through the harness trace, where errors are
 * counted by the path they name, and through isPersistent(), which tells a store backed by its
 * file from one living in memory.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "engine/storage/key_value_store.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Matches by substring, so a path also matches entries that name a longer path starting with it:
// an error about store.db.corrupt-2 counts for store.db too.
int storeErrors(const test::Harness& h, const std::string& mentioning) {
    int n = 0;
    for (const auto& e : h.trace())
        if (e.kind == "error" && e.text.find(mentioning) != std::string::npos) ++n;
    return n;
}

TEST(Store, FlushedValuesSurviveReopeningAndUnflushedOnesDoNot) {
    test::Harness h;
    EXPECT_TRUE(h.store().isPersistent());
    EXPECT_EQ(h.store().getInteger("temp"), 0);
    h.store().setInteger("temp", 1);
    h.store().setInteger("set_language", -7);
    EXPECT_EQ(h.store().getInteger("temp"), 1);
    h.store().flush();
    h.store().setInteger("temp", 2);
    h.reopenStore();
    EXPECT_EQ(h.store().getInteger("temp"), 1);
    EXPECT_EQ(h.store().getInteger("set_language"), -7);

    // The trace holds the sets and flushes in call order, including the last set, which was never
    // flushed and is lost. Reads and the reopening add no entry of this kind.
    std::vector<std::string> writes;
    for (const auto& e : h.trace())
        if (e.kind == "store") writes.push_back(e.text);
    EXPECT_EQ(writes, (std::vector<std::string>{"set temp 1", "set set_language -7", "flush", "set temp 2"}));
}

// The child sets every key to the round number and flushes, round after round, telling the parent
// after each flush; the parent kills it without warning while it writes.
TEST(Store, AKilledWriterLeavesEveryKeyAtItsOldOrNewValue) {
    test::Harness h;
    const std::string file = h.store().file();
    constexpr int kKeys = 20;
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With the child's copy of the read end closed, the parent holds the last reader, so
            // the child's writes fail once the parent is gone instead of blocking on a full pipe.
            close(pipeFds[0]);
            auto store = eng::KeyValueStore::open(file);
            // This loop never falls through to the assertions below; the child leaves only by the
            // kill or by _exit, which skips the exit handlers inherited from the test process.
            for (int round = 1;; ++round) {
                for (int k = 0; k < kKeys; ++k) store->setInteger("key" + std::to_string(k), round);
                store->flush();
                const char done = 1;
                if (write(pipeFds[1], &done, 1) != 1) _exit(1);
            }
        }
        // The parent must drop its copy of the write end, or read would never report the end of
        // the pipe and the loop below would hang if the child died early.
        close(pipeFds[1]);
        char done;
        int rounds = 0;
        while (rounds < 25 + attempt * 10 && read(pipeFds[0], &done, 1) == 1) ++rounds;
        // SIGKILL cannot be caught, so the child gets no chance to finish a write or close its
        // store. Waiting for it before reopening makes sure it is gone and no longer holds the
        // file.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        // Fails if the child ended by itself, since then no write was interrupted and the attempt
        // proves nothing.
        ASSERT_TRUE(WIFSIGNALED(status));

        auto store = eng::KeyValueStore::open(file);
        ASSERT_TRUE(store->isPersistent());
        const int value = store->getInteger("key0");
        // The child may have flushed further rounds than the parent read from the pipe: with 25
        // read, key0 may hold 27, but 24 would mean that an acknowledged flush was lost.
        EXPECT_GE(value, rounds);
        // All keys must agree with key0, because a mix of two rounds would mean that a flush was
        // stored in part.
        for (int k = 1; k < kKeys; ++k) EXPECT_EQ(store->getInteger("key" + std::to_string(k)), value) << k;
    }
    EXPECT_EQ(storeErrors(h, file), 0);
}

TEST(Store, AnUnreadableFileIsMovedAsideAndTheGameStartsEmpty) {
    std::mt19937 bytes(42);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(bytes());
    // The noise comes from a fixed seed and is the same on every run. The second case is exactly
    // 100 bytes, the length of an SQLite header: the explicit 16 keeps the zero byte that ends the
    // signature, and 84 filler bytes follow.
    const std::pair<const char*, std::string> cases[] = {
        {"random bytes", noise},
        {"truncated database", std::string("SQLite format 3\0", 16) + std::string(84, '\x01')},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        test::Harness h;
        const fs::path file = h.dataDir() / "game" / "store.db";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        fs::create_directories(h.dataDir() / "game" /
                               "store.db.corrupt-1");  // taken: the next number is used

        auto store = eng::KeyValueStore::open(file.string());
        const fs::path aside = file.string() + ".corrupt-2";
        EXPECT_EQ(fileBytes(aside), content);
        // Since the path of the file is the start of the path it was moved to, one count for each
        // means that a single error names both.
        EXPECT_EQ(storeErrors(h, file.string()), 1);
        EXPECT_EQ(storeErrors(h, aside.string()), 1);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->getInteger("temp"), 0);
        store->setInteger("temp", 3);
        store->flush();
        // Closes the store first, so that the 3 below can only come from the file.
        store.reset();
        EXPECT_EQ(eng::KeyValueStore::open(file.string())->getInteger("temp"), 3);
    }
}

TEST(Store, AForeignTableWithKeylessRowsKeepsItsOtherEntries) {
    test::Harness h;
    const fs::path file = h.dataDir() / "foreign.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Without a NOT NULL or primary key rule, SQLite accepts the row with the NULL key. Loading
    // must pass over that row and still deliver set_language.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE entries(key TEXT, value INTEGER);"
                           "INSERT INTO entries VALUES(NULL, 5), ('set_language', 4);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = eng::KeyValueStore::open(file.string());
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInteger("set_language"), 4);
    EXPECT_EQ(store->getInteger(""), 0);
}

// Another program (a second copy of the game) holds the file: it is left as it is, nothing is lost.
TEST(Store, AFileLockedByAnotherProgramIsLeftAlone) {
    test::Harness h;
    const std::string file = h.store().file();
    h.store().setInteger("chack_lock_level", 2);
    h.store().flush();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Takes the lock at once rather than at the first write, so the store opened next meets a file
    // it cannot read.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto store = eng::KeyValueStore::open(file);
    EXPECT_EQ(storeErrors(h, file), 1);
    EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
    EXPECT_FALSE(store->isPersistent());
    store->setInteger("temp", 1);
    store->flush();
    EXPECT_EQ(store->getInteger("temp"), 1);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.reset();
    // The 2 flushed before the lock is still in the file, and the temp value set meanwhile went to
    // memory only.
    EXPECT_EQ(eng::KeyValueStore::open(file)->getInteger("chack_lock_level"), 2);
}

// The error names the folder, the store keeps working from memory.
void expectWorkingInMemory(const test::Harness& h, const fs::path& file) {
    auto store = eng::KeyValueStore::open(file.string());
    EXPECT_EQ(storeErrors(h, file.parent_path().string()), 1);
    EXPECT_FALSE(store->isPersistent());
    store->setInteger("chack_lock_level", 1);
    store->flush();
    EXPECT_EQ(store->getInteger("chack_lock_level"), 1);
}

TEST(Store, AFolderThatCannotBeCreatedGivesAWorkingStoreInMemory) {
    test::Harness h;
    const fs::path plainFile = h.dataDir() / "not-a-folder";
    std::ofstream(plainFile) << "x";
    // The parent of this path is a regular file, so creating the folder fails for every user, root
    // included.
    expectWorkingInMemory(h, plainFile / "data" / "store.db");
}

TEST(Store, AReadOnlyFolderGivesAWorkingStoreInMemory) {
    test::Harness h;
    const fs::path locked = h.dataDir() / "locked";
    fs::create_directories(locked);
    // Reading and entering stay allowed; only creating files in the folder is refused.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(locked.c_str(), W_OK) == 0) {
        fs::permissions(locked, fs::perms::owner_all);
        GTEST_SKIP() << "this user (root) may write to a read-only folder; the case that a folder cannot be "
                        "created covers the same fallback";
    }
    expectWorkingInMemory(h, locked / "store.db");
    fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
