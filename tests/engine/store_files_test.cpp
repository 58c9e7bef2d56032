// The saved game on real files that went wrong: damaged, never written, another program's, read-only,
// on a full disk. After each, what could be read is kept, the next run saves, and the one error line
// says what happened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "tests/engine/store_file_helpers.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace storetest;

// The rowid of the table's second row (page 2), made larger than the third's.
void putRowidOutOfOrder(Bytes& db) {
    // Pages count from 1, so the second starts one page size into the file. Its 8-byte header is
    // followed by two-byte cell pointers, high byte first: bytes 8 and 9 lead to the first row, 10
    // and 11 to the second. The casts keep a char above 127 from turning negative.
    const std::size_t page = kPage;
    const int cell = (std::uint8_t(db[page + 10]) << 8) | std::uint8_t(db[page + 11]);
    // A cell begins with its payload length, here one byte, and the rowid comes next.
    db[page + std::size_t(cell) + 1] = 7;
}

// Each case writes a good store, damages its bytes and opens the result. Opening must set the
// damaged file aside unchanged, carry over the entries it can read and log one error; a further
// value must then survive a save and a reopening without a second repair.
TEST(StoreFiles, ADamagedFileGivesUpEveryEntryItStillHasToAFreshFile) {
    std::mt19937 random(42);
    Bytes noise(4096, '\0');
    for (char& c : noise) c = char(random());
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* says;
        bool keepsEntries;
    };
    // The text in says is what the logged reason must begin with; the empty one of the cut file
    // accepts whatever reason is given.
    const Case cases[] = {
        // Passes the quick check; the full one fails.
        {"a damaged byte in the key index", damageKeyIndex, "database disk image is malformed", true},
        {"a rowid out of order", putRowidOutOfOrder, "On tree page 2 cell 1: Rowid 7 out of order", true},
        {"random bytes", [&](Bytes& b) { b = noise; }, "file is not a database", false},
        {"a cut database", [](Bytes& b) { b.resize(100); }, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        const fs::path file = h.dataDir() / "store.db";
        writeGameStore(file);
        Bytes bytes = fileBytes(file);
        c.damage(bytes);
        writeBytes(file, bytes);
        if (c.keepsEntries) {
            // What made these files dangerous: they pass SQLite's quick check or read whole.
            EXPECT_EQ(sqliteAnswer(file, "SELECT count(*) FROM entries"), "4");
            // Of the cases that keep their entries, only the key index one has a reason starting
            // with 'd'; the rowid case is held to the row count alone.
            if (c.says[0] == 'd') {
                EXPECT_EQ(sqliteAnswer(file, "PRAGMA quick_check"), "ok");
            }
        }

        Errors errors;
        auto store = eng::KeyValueStore::open(file.string());
        ASSERT_EQ(errors.lines.size(), 1u);
        const std::string& line = errors.lines[0];
        EXPECT_EQ(line.rfind("store file " + file.string() + " is damaged (" + c.says, 0), 0u) << line;
        EXPECT_NE(line.find("kept it as " + file.string() + ".corrupt-1"), std::string::npos) << line;
        EXPECT_NE(line.find(c.keepsEntries ? "the 4 entries it still gave went into a new file"
                                           : "none of its entries could be read"),
                  std::string::npos)
            << line;
        // SQLite's text for a success code: finding it would mean the reason was taken from a call
        // that had not failed.
        EXPECT_EQ(line.find("not an error"), std::string::npos);
        EXPECT_EQ(fileBytes(file.string() + ".corrupt-1"), bytes);
        if (c.keepsEntries) {
            EXPECT_EQ(expectGameEntries(*store), "");
        } else {
            EXPECT_EQ(store->getInteger("set_language"), 0);
        }

        store->setInteger("set_language", 6);
        store->flush();
        // Closed first, so that SQLite and the next open see what is on disk, not what the object
        // held in memory.
        store.reset();
        EXPECT_EQ(sqliteAnswer(file, "PRAGMA integrity_check"), "ok");
        store = eng::KeyValueStore::open(file.string());
        EXPECT_EQ(store->getInteger("set_language"), 6);
        EXPECT_EQ(errors.lines.size(), 1u) << errors.lines.back();
    }
}

// The damage appears while the game runs: the flush that meets it moves the file aside and writes
// everything the game holds into a new one.
TEST(StoreFiles, AFlushThatFindsTheFileDamagedSavesIntoAFreshOne) {
    test::Harness h;
    const fs::path file = h.dataDir() / "store.db";
    writeGameStore(file);
    auto store = eng::KeyValueStore::open(file.string());
    Bytes bytes = fileBytes(file);
    damageKeyIndex(bytes);
    // The counter fills bytes 24 to 27, high byte first, so this is its lowest byte; 255 wraps to
    // 0, which still differs from the old value.
    bytes[27] = char(bytes[27] + 1);  // the change counter: the game's connection rereads the file
    writeBytes(file, bytes);

    Errors errors;
    // This value is only in memory when the flush meets the damage, yet it has to reach the new
    // file.
    store->setInteger("set_language", 9);
    store->flush();
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("is damaged (database disk image is malformed"), std::string::npos)
        << errors.lines[0];
    EXPECT_TRUE(fs::exists(file.string() + ".corrupt-1"));
    store->setInteger("temp2", 5);
    store->flush();
    store.reset();
    store = eng::KeyValueStore::open(file.string());
    EXPECT_EQ(store->getInteger("set_language"), 9);
    EXPECT_EQ(store->getInteger("temp2"), 5);
    // Not set through this object: an entry from before the damage has to be carried over as well.
    EXPECT_EQ(store->getInteger("chack_lock_level"), 2);
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST(StoreFiles, AnEmptyFileWithOrWithoutItsJournalIsAStoreNeverWritten) {
    for (bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "with its journal" : "alone");
        test::Harness h;
        const fs::path dir = h.dataDir() / "saves";
        const fs::path file = dir / "store.db";
        fs::create_directories(dir);
        writeBytes(file, "");
        // The journal is 8 bytes and 504 zeros, 512 in all. It has to be gone at the end, since
        // the folder may then hold only store.db.
        if (journal)
            writeBytes(file.string() + "-journal",
                       Bytes("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + Bytes(504, '\0'));

        Errors errors;
        auto store = eng::KeyValueStore::open(file.string());
        EXPECT_EQ(errors.lines, std::vector<std::string>{});
        EXPECT_TRUE(store->isPersistent());
        store->setInteger("temp", 1);
        store->flush();
        store.reset();
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"store.db"}) << "no litter";
        EXPECT_EQ(eng::KeyValueStore::open(file.string())->getInteger("temp"), 1);
    }
}

// The first launch killed at any moment leaves no file, or a whole one: never an empty file that the
// next launch would take for damage.
TEST(StoreFiles, AFirstLaunchKilledAnywhereLeavesNoHalfFile) {
    test::Harness h;
    std::mt19937 random(7);
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Nothing here creates this folder, so each attempt starts from nothing and the store has
        // to make it.
        const fs::path dir = h.dataDir() / std::to_string(attempt);
        const fs::path file = dir / "store.db";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = eng::KeyValueStore::open(file.string());
            store->setInteger("temp", 1);
            store->flush();
            // Ends the child without the exit handlers it inherited and keeps it from running on
            // into the parent's part of the test.
            _exit(0);
        }
        // 0 to 3999 microseconds, so the kill can fall before, during or after the child's work.
        usleep(useconds_t(random() % 4000));
        kill(child, SIGKILL);
        // The child must be dead before the file is examined, or it could still be writing.
        waitpid(child, nullptr, 0);
        if (fs::exists(file)) {
            EXPECT_GT(fs::file_size(file), 0u) << attempt;
        }
        Errors errors;
        auto store = eng::KeyValueStore::open(file.string());
        EXPECT_EQ(errors.lines, std::vector<std::string>{}) << attempt;
        EXPECT_TRUE(store->isPersistent());
        // 0 if the kill came before the value was committed, 1 if it came after.
        const int temp = store->getInteger("temp");
        EXPECT_TRUE(temp == 0 || temp == 1);
        store->setInteger("temp", 2);
        store->flush();
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
        // Whatever the killed child left beside the file must be gone once the next run has saved.
        EXPECT_EQ(names, std::vector<std::string>{"store.db"}) << attempt;
    }
}

TEST(StoreFiles, AnotherProgramsDatabaseIsLeftUntouchedAndTheGameKeepsItsOwnBeside) {
    // The first database has the game's table name but a foreign mark and an extra column; the
    // second has no mark set and a table the game does not use.
    const std::pair<const char*, const char*> cases[] = {
        {"marked as another program's",
         "PRAGMA application_id=1234; CREATE TABLE entries(key TEXT, value INTEGER, note TEXT);"},
        {"with tables of its own", "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('shopping');"},
    };
    for (const auto& [name, sql] : cases) {
        SCOPED_TRACE(name);
        test::Harness h;
        fs::create_directories(h.dataDir() / "other");
        const fs::path file = h.dataDir() / "other" / "quillora.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const Bytes before = fileBytes(file);

        Errors errors;
        auto store = eng::KeyValueStore::open(file.string());
        const fs::path own = h.dataDir() / "other" / "quillora-own.db";
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(errors.lines[0].rfind("store file " + file.string() + " belongs to another program", 0), 0u)
            << errors.lines[0];
        EXPECT_NE(errors.lines[0].find("the saved game is kept in " + own.string()), std::string::npos);
        EXPECT_EQ(store->file(), own.string());
        store->setInteger("chack_lock_level", 2);
        store->flush();
        store.reset();
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
        // Opening by the first name again has to lead to the file beside it, and must once more
        // leave the other program's bytes as they were.
        EXPECT_EQ(eng::KeyValueStore::open(file.string())->getInteger("chack_lock_level"), 2);
        EXPECT_EQ(fileBytes(file), before);
    }
}

// Runs body in a child process with its own mounts (root's, or a user namespace's), where a folder
// can be made read-only or a small disk mounted. Empty: the body passed; "skip": the machine does not
// allow it; otherwise what went wrong.
std::string withOwnMounts(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // Read before unshare: in a new user namespace without a mapping, these calls no longer
        // give the outer ids that the maps below need.
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        std::string result;
        // Root can make a mount namespace directly; another user needs a user namespace with it to
        // gain the right to mount.
        if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            result = "skip";
        } else {
            if (uid != 0) {
                // The kernel takes a group map from an unprivileged process only after setgroups
                // is denied, so this comes first. A map line reads inside id, outside id, count:
                // for user 1000, "0 1000 1" makes that user root inside.
                std::ofstream("/proc/self/setgroups") << "deny";
                std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
                std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
            }
            // Every mount is made private first, so that what the body mounts does not spread to
            // the namespace it came from.
            result = mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? body() : "skip";
        }
        if (write(fds[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    // The parent has to drop its own writing end, or the read loop would never finish: the end of
    // the data shows only when no writer is left.
    close(fds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, std::size_t(n));
    close(fds[0]);
    // Comes after the reading, because a child with more to say than the pipe holds would block
    // and never exit.
    waitpid(child, nullptr, 0);
    return result;
}

// Used in the child, where a failed gtest assertion would be recorded out of the parent's sight;
// the returned text goes through the pipe instead. It returns from the enclosing function, which
// must therefore give a std::string, and evaluates what only on failure.
#define CHECK(condition, what) \
    if (!(condition)) return std::string(what) + " (line " + std::to_string(__LINE__) + ")"

// One line when saving starts failing, none while it goes on failing, one when it works again; the
// values wait in memory and all reach the file.
std::string checkFailingThenSaving(const fs::path& file, const std::function<bool()>& makeWritable,
                                   const char* says) {
    Errors errors;
    auto store = eng::KeyValueStore::open(file.string());
    store->setInteger("set_language", 8);
    store->flush();
    CHECK(errors.lines.size() == 1, "one line when saving fails, got " + std::to_string(errors.lines.size()));
    CHECK(errors.lines[0].rfind("progress is not being saved: cannot write " + file.string(), 0) == 0,
          errors.lines[0]);
    CHECK(errors.lines[0].find(says) != std::string::npos, errors.lines[0]);
    store->setInteger("chack_lock_level", 2);
    store->flush();
    CHECK(errors.lines.size() == 1, "said once: " + errors.lines.back());
    CHECK(store->getInteger("set_language") == 8, "kept in memory");
    CHECK(makeWritable(), "cannot make the file writable again");
    // The next flush has to write all three values, including the two whose flushes failed.
    store->setInteger("temp", 1);
    store->flush();
    store.reset();
    store = eng::KeyValueStore::open(file.string());
    CHECK(store->getInteger("set_language") == 8 && store->getInteger("chack_lock_level") == 2 &&
              store->getInteger("temp") == 1,
          "every value saved at the first flush that could");
    // Errors collects only lines of level Error, so a notice at another level that saving works
    // again would not change this count.
    CHECK(errors.lines.size() == 1, "no error after saving again: " + errors.lines.back());
    return {};
}

// MS_BIND with MS_REMOUNT changes the flags of this one mount, not of the whole file system under
// it: MS_RDONLY closes it to writes, 0 opens it again.
bool remount(const fs::path& dir, unsigned long flags) {
    return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | flags, nullptr) == 0;
}

TEST(StoreFiles, AReadOnlyFileOrFolderSaysProgressIsNotSavedAndSavesOnceItCan) {
    for (bool folderOnly : {false, true}) {
        SCOPED_TRACE(folderOnly ? "read-only folder" : "read-only file");
        test::Harness h;
        const fs::path dir = h.dataDir() / "saves";
        const fs::path file = dir / "store.db";
        fs::create_directories(dir);
        writeGameStore(file);
        const std::string result = withOwnMounts([&]() -> std::string {
            // The file its own mount point, then (for the folder) the folder mounted over itself with
            // the file's mount inside it: either the file or only its folder is made read-only.
            CHECK(mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0,
                  "bind mount of the file");
            if (folderOnly)
                CHECK(mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0, "bind mount");
            const fs::path target = folderOnly ? dir : file;
            CHECK(remount(target, MS_RDONLY), "read-only remount");
            // The reasons differ because SQLite creates its journal beside the file: a read-only
            // folder stops the journal from being created, a read-only file refuses the write
            // itself.
            return checkFailingThenSaving(
                file, [&] { return remount(target, 0); },
                folderOnly ? "unable to open database file" : "readonly database");
        });
        if (result == "skip") GTEST_SKIP() << "this machine allows no private mounts";
        EXPECT_EQ(result, "");
    }
}

// Fills the disk with a file, leaving nothing for the store; freeing it lets the store write again.
TEST(StoreFiles, AFullDiskSaysProgressIsNotSavedAndSavesOnceThereIsRoom) {
    for (bool firstLaunch : {false, true}) {
        SCOPED_TRACE(firstLaunch ? "full at the first launch" : "full while playing");
        test::Harness h;
        const fs::path dir = h.dataDir() / "small-disk";
        fs::create_directories(dir);
        const std::string result = withOwnMounts([&]() -> std::string {
            // 256 KiB are 64 blocks of 4096 bytes, quickly filled. The mount exists only in the
            // child's namespace and goes when the child ends.
            CHECK(mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0, "tmpfs mount");
            const fs::path file = dir / "store.db";
            if (!firstLaunch) writeGameStore(file);
            const fs::path filler = dir / "filler";
            {
                // The stream closes at the end of this block, which matters later: a removed file
                // gives its space back only once nobody has it open.
                std::ofstream out(filler, std::ios::binary);
                const std::string block(4096, 'x');
                // Flushing each block makes a full disk show at once in the stream's state, which
                // ends the loop; the limit of 1024 blocks, 4 MiB, is well beyond the disk's size.
                for (int i = 0; i < 1024 && out; ++i) out << block << std::flush;
            }
            const std::string check = checkFailingThenSaving(
                file, [&] { return fs::remove(filler); }, "disk is full");
            CHECK(check.empty(), check);
            // With the filler removed, the failed attempts to create the store must have left
            // nothing beside it.
            if (firstLaunch) {
                for (const auto& entry : fs::directory_iterator(dir))
                    CHECK(entry.path().filename() == "store.db", "left " + entry.path().string());
            }
            return {};
        });
        if (result == "skip") GTEST_SKIP() << "this machine allows no private mounts";
        EXPECT_EQ(result, "");
    }
}

}  // namespace
