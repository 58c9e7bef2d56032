// Repairing the saved game: a kill in the middle of a repair, files SQLite will only read, a damaged
// mark, a large store and values wider than the game writes. Whatever the file could still give is
// never lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/storage/key_value_store.h"
#include "tests/engine/store_file_helpers.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace storetest;

void damageStore(const fs::path& file) {
    Bytes bytes = fileBytes(file);
    damageKeyIndex(bytes);
    writeBytes(file, bytes);
}

// SQLite's own file access, killing the process when it is about to delete (before) or has deleted
// (after) the journal of the new file a repair writes: the commit of that file.
sqlite3_vfs* realVfs = nullptr;
bool killAfterDelete = false;

int deleteThenMaybeDie(sqlite3_vfs*, const char* name, int syncDir) {
    const bool fresh = std::string_view(name).ends_with(".new-journal");
    if (fresh && !killAfterDelete) raise(SIGKILL);
    const int rc = realVfs->xDelete(realVfs, name, syncDir);
    if (fresh) raise(SIGKILL);
    return rc;
}

// Opens the damaged store in a child killed at the commit of the repair's new file.
void repairKilledAtTheNewFilesCommit(const fs::path& file, bool afterCommit) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        realVfs = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs killer = *realVfs;
        killer.zName = "killed-at-commit";
        killer.xDelete = deleteThenMaybeDie;
        killAfterDelete = afterCommit;
        sqlite3_vfs_register(&killer, 1);
        eng::KeyValueStore::open(file.string());
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the repair wrote a new file";
}

TEST(StoreRepair, AKillAtAnyStepOfARepairLosesNoValue) {
    enum class Kill { BeforeTheNewFileCommits, AfterItCommits, AfterTheDamagedFileWentAside };
    const std::pair<Kill, const char*> cases[] = {
        {Kill::BeforeTheNewFileCommits, "killed before the new file commits"},
        {Kill::AfterItCommits, "killed once it has committed"},
        {Kill::AfterTheDamagedFileWentAside, "killed with the damaged file aside, the new one not in place"},
    };
    for (const auto& [kill, name] : cases) {
        SCOPED_TRACE(name);
        test::Harness h;
        const fs::path file = h.dataDir() / "store.db";
        const std::string aside = file.string() + ".corrupt-";
        // An earlier repair's copy, older and holding older values: not the one to read again.
        writeGameStore(file);
        {
            auto store = eng::KeyValueStore::open(file.string());
            store->setInteger("set_language", 11);
            store->flush();
        }
        fs::rename(file, aside + "1");
        fs::last_write_time(aside + "1", fs::last_write_time(aside + "1") - std::chrono::hours(24));
        writeGameStore(file);
        damageStore(file);
        const Bytes damaged = fileBytes(file);

        if (kill == Kill::AfterTheDamagedFileWentAside) {
            fs::rename(file, aside + "2");
            writeBytes(file.string() + ".new", damaged.substr(0, 2 * kPage));
        } else {
            repairKilledAtTheNewFilesCommit(file, kill == Kill::AfterItCommits);
        }

        Errors errors;
        auto store = eng::KeyValueStore::open(file.string());
        EXPECT_EQ(expectGameEntries(*store), "");
        ASSERT_EQ(errors.lines.size(), 1u);
        if (kill == Kill::AfterTheDamagedFileWentAside) {
            EXPECT_EQ(errors.lines[0], "store file " + file.string() +
                                           " is missing beside its damaged copy " + aside +
                                           "2 (a repair was cut short); the 4 entries it still gave "
                                           "went into a new file");
        } else {
            EXPECT_NE(errors.lines[0].find("is damaged"), std::string::npos) << errors.lines[0];
        }
        EXPECT_EQ(fileBytes(aside + "2"), damaged);
        EXPECT_FALSE(fs::exists(aside + "3"));
        EXPECT_FALSE(fs::exists(file.string() + ".new"));
        store->setInteger("temp2", 3);
        store->flush();
        store.reset();
        EXPECT_EQ(sqliteAnswer(file, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(eng::KeyValueStore::open(file.string())->getInteger("temp2"), 3);
        EXPECT_EQ(errors.lines.size(), 1u) << errors.lines.back();
    }
}

void execOn(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Files whose every write would fail though file and folder may be written, and which pass the
// integrity check: repaired as damaged ones, never left to fail at each flush.
TEST(StoreRepair, AFileThatCannotBeWrittenByItsFormIsRebuilt) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path&);
        const char* says;
    };
    const Case cases[] = {
        {"a header that asks for a newer writer",
         [](const fs::path& file) {
             Bytes bytes = fileBytes(file);
             bytes[18] = 3;
             writeBytes(file, bytes);
         },
         "SQLite opens it only for reading"},
        {"a table with a column no write fills",
         [](const fs::path& file) {
             execOn(
                 file,
                 "ALTER TABLE entries RENAME TO old; CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, "
                 "value INTEGER NOT NULL, since INTEGER NOT NULL); INSERT INTO entries SELECT key, value, 0 "
                 "FROM old; DROP TABLE old;");
         },
         "its table entries has other columns than key and value (since)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        const fs::path file = h.dataDir() / "store.db";
        writeGameStore(file);
        c.spoil(file);
        ASSERT_EQ(sqliteAnswer(file, "PRAGMA integrity_check"), "ok");

        Errors errors;
        auto store = eng::KeyValueStore::open(file.string());
        EXPECT_EQ(expectGameEntries(*store), "");
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(errors.lines[0], "store file " + file.string() + " is damaged (" + c.says +
                                       "); kept it as " + file.string() +
                                       ".corrupt-1 and the 4 entries it still gave went into a "
                                       "new file");
        store->setInteger("set_language", 7);
        store->flush();
        EXPECT_EQ(errors.lines.size(), 1u) << errors.lines.back();
        store.reset();
        EXPECT_EQ(eng::KeyValueStore::open(file.string())->getInteger("set_language"), 7);
        EXPECT_EQ(errors.lines.size(), 1u) << errors.lines.back();
    }
}

// The mark at bytes 68 to 71 of the header, one bit flipped: the file still holds only our table
// with our columns, so it is ours, and gets its mark back.
TEST(StoreRepair, OneFlippedBitInTheMarkLeavesTheFileOurs) {
    for (int bit = 0; bit < 32; bit += 7) {
        SCOPED_TRACE(bit);
        test::Harness h;
        const fs::path file = h.dataDir() / "quillora.db";
        writeGameStore(file);
        Bytes bytes = fileBytes(file);
        bytes[68 + bit / 8] = char(bytes[68 + bit / 8] ^ (0x80 >> (bit % 8)));
        writeBytes(file, bytes);

        Errors errors;
        auto store = eng::KeyValueStore::open(file.string());
        EXPECT_EQ(errors.lines, std::vector<std::string>{});
        EXPECT_EQ(store->file(), file.string());
        EXPECT_EQ(expectGameEntries(*store), "");
        store.reset();
        EXPECT_FALSE(fs::exists(h.dataDir() / "quillora-own.db"));
        EXPECT_EQ(sqliteAnswer(file, "PRAGMA application_id"), std::to_string(0x514C5241));
    }
}

// 201,000 rows of another version's entries around the game's own, the key index damaged: every row
// is read back, and a value wider than 32 bits goes into the new file whole.
TEST(StoreRepair, ARepairKeepsEveryRowOfALargeStoreAndWideValuesWhole) {
    test::Harness h;
    const fs::path file = h.dataDir() / "store.db";
    execOn(
        file,
        "PRAGMA application_id=1363956289;"
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100500)"
        "  INSERT INTO entries SELECT printf('filler%06d', i), i FROM n;"
        "INSERT INTO entries VALUES('temp', 1), ('temp2', 1), ('set_language', 4), ('chack_lock_level', 2),"
        "  ('wide', 4294967303);"
        "WITH RECURSIVE n(i) AS (SELECT 100501 UNION ALL SELECT i + 1 FROM n WHERE i < 201000)"
        "  INSERT INTO entries SELECT printf('filler%06d', i), i FROM n;");
    const std::string leaf = sqliteAnswer(
        file,
        "SELECT min(pageno) FROM dbstat WHERE name = 'sqlite_autoindex_entries_1' AND pagetype = 'leaf'");
    ASSERT_FALSE(leaf.empty());
    Bytes bytes = fileBytes(file);
    const std::size_t key = bytes.find("filler", std::size_t(std::stoi(leaf) - 1) * kPage + 100);
    ASSERT_NE(key, Bytes::npos);
    bytes[key + 6] = 'x';
    writeBytes(file, bytes);

    Errors errors;
    auto store = eng::KeyValueStore::open(file.string());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("the 201005 entries it still gave went into a new file"),
              std::string::npos)
        << errors.lines[0];
    EXPECT_EQ(expectGameEntries(*store), "");
    store->setInteger("temp", 5);
    store->flush();
    store.reset();
    EXPECT_EQ(sqliteAnswer(file, "SELECT value FROM entries WHERE key = 'wide'"), "4294967303");
    EXPECT_EQ(sqliteAnswer(file, "SELECT count(*) FROM entries"), "201005");
    EXPECT_EQ(sqliteAnswer(file, "SELECT value FROM entries WHERE key = 'filler150000'"), "150000");
}

}  // namespace
