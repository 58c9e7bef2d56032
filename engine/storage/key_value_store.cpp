#include "engine/storage/key_value_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace fs = std::filesystem;

namespace eng {

struct KeyValueStore::Db {
    sqlite3* handle = nullptr;
    ~Db() { sqlite3_close(handle); }
};

namespace {

// Unreadable: the contents are bad, the file goes aside. Unusable: the file may be fine but cannot be
// used now (no rights, no space, held by another program); it is left as it is.
enum class OpenResult { Ok, Unreadable, Unusable };

using Entries = std::map<std::string, int, std::less<>>;

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Full synchronisation with a rollback journal: a committed flush survives a crash or power loss, and
// an interrupted one leaves the previous values.
constexpr const char* kSetup =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

bool healthy(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) return false;
    const unsigned char* verdict = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
    const bool ok = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
    sqlite3_finalize(stmt);
    return ok;
}

bool readAll(sqlite3* db, Entries& out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    int rc;
    // A row without a key (a foreign file's table) is skipped rather than read through a null pointer.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (const unsigned char* key = sqlite3_column_text(stmt, 0))
            out[reinterpret_cast<const char*>(key)] = sqlite3_column_int(stmt, 1);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

OpenResult failure(int code) {
    switch (code & 0xFF) {
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
            return OpenResult::Unusable;
        default:
            return OpenResult::Unreadable;
    }
}

// Another program's flush holds the file for a few milliseconds; wait that out rather than fail.
constexpr int kBusyWaitMs = 250;

using Handle = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

OpenResult openDb(const std::string& file, Handle& db, Entries& values, std::string& why) {
    std::error_code ec;
    // SQLite takes an empty file for an empty database; for a store that only means a lost write.
    if (fs::exists(file, ec) && fs::file_size(file, ec) == 0 && !ec) {
        why = "the file is empty";
        return OpenResult::Unreadable;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Handle opened(raw, &sqlite3_close);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyWaitMs);
    }
    if (rc == SQLITE_OK && sqlite3_exec(raw, kSetup, nullptr, nullptr, nullptr) != SQLITE_OK)
        rc = sqlite3_extended_errcode(raw);
    if (rc != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return failure(rc);
    }
    if (!healthy(raw) || !readAll(raw, values)) {
        why = sqlite3_errmsg(raw);
        values.clear();
        // A failed check reports no error code; a refused read does.
        return failure(sqlite3_extended_errcode(raw));
    }
    db = std::move(opened);
    return OpenResult::Ok;
}

// "<file>.corrupt-<n>" with the first n not yet taken; journal files go along so they cannot be replayed
// into the new store.
bool moveAside(const std::string& file, std::string& aside) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = file + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(file, aside, ec);
    if (ec) return false;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fs::exists(file + suffix, ec)) fs::rename(file + suffix, aside + suffix, ec);
    return true;
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory(std::map<std::string, int, std::less<>> entries) {
    auto store = inMemory();
    store->values_ = std::move(entries);
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& file) {
    auto store = inMemory();
    store->file_ = file;
    std::error_code ec;
    const fs::path folder = fs::path(file).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        logError("store folder %s cannot be created (%s); settings are kept in memory only", folder.c_str(),
                 ec.message().c_str());
        return store;
    }
    std::string why;
    Handle handle(nullptr, &sqlite3_close);
    OpenResult result = openDb(file, handle, store->values_, why);
    if (result == OpenResult::Unreadable) {
        std::string aside;
        if (!moveAside(file, aside)) {
            logError(
                "store file %s is not readable (%s) and cannot be moved aside; settings are kept in memory "
                "only",
                file.c_str(), why.c_str());
            return store;
        }
        logError("store file %s is not readable (%s); moved it to %s and started an empty store",
                 file.c_str(), why.c_str(), aside.c_str());
        result = openDb(file, handle, store->values_, why);
    }
    if (result != OpenResult::Ok) {
        store->values_.clear();
        logError("store file %s cannot be used (%s); settings are kept in memory only", file.c_str(),
                 why.c_str());
        return store;
    }
    store->db_ = std::make_unique<Db>();
    store->db_->handle = handle.release();
    return store;
}

int KeyValueStore::getInteger(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void KeyValueStore::setInteger(const std::string& key, int value) {
    values_[key] = value;
    dirty_[key] = value;
    Trace::shared().emit("store", "set " + key + " " + std::to_string(value));
}

void KeyValueStore::flush() {
    if (dirty_.empty()) return;
    Trace::shared().emit("store", "flush");
    if (!db_) {
        dirty_.clear();
        return;
    }
    sqlite3* db = db_->handle;
    bool ok = exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, value) VALUES(?, ?)", -1, &stmt,
                                  nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        sqlite3_bind_text(stmt, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, it->second);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    ok = ok && exec(db, "COMMIT");
    if (ok) {
        dirty_.clear();
        return;
    }
    // The values stay in memory and dirty, so the next flush tries again.
    logError("store flush to %s failed (%s)", file_.c_str(), sqlite3_errmsg(db));
    exec(db, "ROLLBACK");
}

bool KeyValueStore::isPersistent() const {
    return db_ != nullptr;
}

}  // namespace eng
