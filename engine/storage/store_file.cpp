#include "engine/storage/store_file.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace eng::storefile {

namespace {

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Full synchronisation with a rollback journal: a committed flush survives a crash or power loss, and
// an interrupted one leaves the previous values.
constexpr const char* kPragmas = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
constexpr const char* kTable =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

// Another program's flush holds the file for a few milliseconds; wait that out rather than fail.
constexpr int kBusyWaitMs = 250;

Handle openHandle(const std::string& file, int flags, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Handle db(raw, &sqlite3_close);
    if (raw) {
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyWaitMs);
    }
    return db;
}

// Errors about the contents; anything else (rights, space, locks) says nothing about the file.
bool aboutContents(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH || primary == SQLITE_ERROR;
}

Opened fail(Opened o, Verdict verdict, std::string why) {
    o.verdict = verdict;
    o.why = std::move(why);
    o.db.reset();
    return o;
}

int intPragma(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* stmt = nullptr;
    int value = 0;
    ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
    if (ok) value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

// Names of the schema's objects other than our table and its key index; empty for a file of ours.
bool otherObjects(sqlite3* db, std::string& names, bool& hasTable) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        const std::string name = text ? reinterpret_cast<const char*>(text) : "";
        if (name == "entries")
            hasTable = true;
        else if (name != "sqlite_autoindex_entries_1")
            names += (names.empty() ? "" : ", ") + name;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// The entries table's columns other than key and value ("missing key" or "missing value" for ours
// it lacks); empty when it has exactly ours. unfillable: a write of a key and a value fails on them.
std::string otherColumns(sqlite3* db, bool& unfillable) {
    sqlite3_stmt* stmt = nullptr;
    unfillable = true;
    if (sqlite3_prepare_v2(
            db, "SELECT name, \"notnull\" AND dflt_value IS NULL FROM pragma_table_info('entries')", -1,
            &stmt, nullptr) != SQLITE_OK)
        return describe(db);
    std::string others;
    bool key = false, value = false, required = false;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        const std::string name = text ? reinterpret_cast<const char*>(text) : "";
        if (name == "key") {
            key = true;
        } else if (name == "value") {
            value = true;
        } else {
            others += (others.empty() ? "" : ", ") + name;
            required = required || sqlite3_column_int(stmt, 1) != 0;
        }
    }
    sqlite3_finalize(stmt);
    for (const auto& [has, missing] : {std::pair{key, "missing key"}, std::pair{value, "missing value"}})
        if (!has) others += (others.empty() ? "" : ", ") + std::string(missing);
    unfillable = required || !key || !value;
    return others;
}

// A file SQLite opened only for reading though the file and its folder may be written: its header
// asks for a newer format than this SQLite writes. Every flush would fail, so it is damage.
bool readOnlyByFormat(sqlite3* db, const std::string& file) {
    if (!sqlite3_db_readonly(db, "main")) return false;
    const fs::path folder = fs::path(file).parent_path();
    return ::access(file.c_str(), W_OK) == 0 && ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// The integrity check's first complaint, without its "*** in database main ***" heading; empty when
// the file is healthy. The full check also compares the key index with the table, which the quick
// one does not: a damaged index reads fine and fails every write.
std::string integrityProblem(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr) != SQLITE_OK)
        return describe(db);
    std::string verdict;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        verdict = describe(db);
    }
    sqlite3_finalize(stmt);
    if (verdict == "ok") return {};
    if (const auto heading = verdict.find("***\n"); heading != std::string::npos)
        verdict.erase(0, heading + 4);
    return verdict.substr(0, verdict.find('\n'));
}

bool readAll(sqlite3* db, Entries& out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    int rc;
    // A row without a key (an older table without the constraint) is skipped.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (const unsigned char* key = sqlite3_column_text(stmt, 0))
            out[reinterpret_cast<const char*>(key)] = sqlite3_column_int64(stmt, 1);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// Why a new file cannot be made where SQLite could not open one: SQLite retries a refused file for
// reading and reports that it does not exist, which hides the folder's own reason.
std::string whyNotCreated(const std::string& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(file.c_str());
        return {};
    }
    const int error = errno;
#ifdef __linux__
    if (error == EPERM) {
        const fs::path folder = fs::path(file).parent_path();
        const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        const bool immutable =
            dir >= 0 && ::ioctl(dir, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL);
        if (dir >= 0) ::close(dir);
        if (immutable) return "the folder is immutable";
    }
#endif
    return std::strerror(error);
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

}  // namespace

std::string describe(sqlite3* db) {
    std::string why = sqlite3_errmsg(db);
    if (const int e = sqlite3_system_errno(db); e != 0) why += std::string(": ") + std::strerror(e);
    return why;
}

Opened openExisting(const std::string& file) {
    Opened o;
    int rc = SQLITE_OK;
    o.db = openHandle(file, SQLITE_OPEN_READWRITE, rc);
    if (rc != SQLITE_OK) {
        std::string why = o.db ? describe(o.db.get()) : sqlite3_errstr(rc);
        return fail(std::move(o), Verdict::Unusable, std::move(why));
    }
    sqlite3* db = o.db.get();
    // The first read rolls back a journal left by a killed flush.
    bool ok = false;
    const int id = intPragma(db, "PRAGMA application_id", ok);
    if (!ok) {
        const Verdict verdict =
            aboutContents(sqlite3_extended_errcode(db)) ? Verdict::Damaged : Verdict::Unusable;
        std::string why = describe(db);
        return fail(std::move(o), verdict, std::move(why));
    }
    std::string others;
    bool hasTable = false;
    if (!otherObjects(db, others, hasTable)) {
        std::string why = describe(db);
        if (!aboutContents(sqlite3_extended_errcode(db))) return fail(std::move(o), Verdict::Unusable, why);
        o.why = why;
        o.verdict = Verdict::Damaged;
        return o;
    }
    // Ours: marked so, or holding only our table with our columns (unmarked from before the mark, or
    // with a damaged mark), or nothing at all.
    bool unfillable = false;
    const std::string columns = hasTable ? otherColumns(db, unfillable) : std::string();
    const std::string columnsText =
        "its table entries has other columns than key and value (" + columns + ")";
    if (id != kApplicationId && !(others.empty() && columns.empty() && (hasTable || id == 0)))
        return fail(std::move(o), Verdict::Foreign,
                    id != 0 && others.empty() ? "its application id is " + std::to_string(id)
                    : !others.empty()         ? "it holds the tables " + others
                                              : columnsText);
    std::string unwritable;
    if (unfillable)
        unwritable = columnsText;
    else if (readOnlyByFormat(db, file))
        unwritable = "SQLite opens it only for reading";
    if (!unwritable.empty()) {
        o.why = unwritable;
        o.values = salvage(db);
        o.verdict = Verdict::Damaged;
        return o;
    }
    if (std::string problem = integrityProblem(db); !problem.empty()) {
        o.why = problem;
        o.values = salvage(db);
        o.verdict = Verdict::Damaged;
        return o;
    }
    if (hasTable && !readAll(db, o.values)) {
        o.why = describe(db);
        o.values = salvage(db);
        o.verdict = Verdict::Damaged;
        return o;
    }
    exec(db, kPragmas);
    // Files from before the mark or with a damaged one, or without the table yet, get both; a read-only
    // file stays as it is and its first flush says so.
    if (id != kApplicationId || !hasTable)
        exec(db, (std::string("BEGIN IMMEDIATE; PRAGMA application_id=") + std::to_string(kApplicationId) +
                  ";" + kTable + "COMMIT;")
                     .c_str());
    o.verdict = Verdict::Ok;
    return o;
}

bool writeNew(const std::string& file, const Entries& values, std::string& why) {
    const std::string partial = file + ".new";
    removeWithJournal(partial);
    int rc = SQLITE_OK;
    Handle db = openHandle(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    bool ok = rc == SQLITE_OK && exec(db.get(), kPragmas) && exec(db.get(), "BEGIN IMMEDIATE") &&
              exec(db.get(), ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()) &&
              exec(db.get(), kTable);
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db.get(), "INSERT INTO entries(key, value) VALUES(?, ?)", -1, &stmt,
                                  nullptr) == SQLITE_OK;
    for (auto it = values.begin(); ok && it != values.end(); ++it) {
        sqlite3_bind_text(stmt, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 2, it->second);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    ok = ok && exec(db.get(), "COMMIT");
    if (!ok) why = db ? describe(db.get()) : sqlite3_errstr(rc);
    db.reset();
    if (!ok && (rc & 0xFF) == SQLITE_CANTOPEN)
        if (std::string reason = whyNotCreated(partial); !reason.empty()) why = reason;
    if (!ok) removeWithJournal(partial);
    return ok;
}

bool putNewInPlace(const std::string& file, std::string& why) {
    const std::string partial = file + ".new";
    std::error_code ec;
    fs::rename(partial, file, ec);
    if (ec) {
        why = "cannot rename the new file: " + ec.message();
        removeWithJournal(partial);
        return false;
    }
    syncFolder(fs::path(file).parent_path());
    return true;
}

bool writeFresh(const std::string& file, const Entries& values, std::string& why) {
    return writeNew(file, values, why) && putNewInPlace(file, why);
}

Handle openFresh(const std::string& file, std::string& why) {
    int rc = SQLITE_OK;
    Handle db = openHandle(file, SQLITE_OPEN_READWRITE, rc);
    if (rc != SQLITE_OK) {
        why = db ? describe(db.get()) : sqlite3_errstr(rc);
        db.reset();
    }
    return db;
}

std::string moveAside(const std::string& file) {
    std::error_code ec;
    std::string aside;
    for (int n = 1;; ++n) {
        aside = file + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::is_symlink(aside, ec)) break;
    }
    fs::rename(file, aside, ec);
    if (ec) return {};
    // The journal goes along, so it can never be replayed into the new store.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fs::exists(file + suffix, ec)) fs::rename(file + suffix, aside + suffix, ec);
    return aside;
}

std::string latestAside(const std::string& file) {
    std::error_code ec;
    std::string latest;
    fs::file_time_type latestTime{};
    const std::string prefix = fs::path(file).filename().string() + ".corrupt-";
    const fs::path folder = fs::path(file).parent_path();
    for (const auto& entry : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string n = name.substr(prefix.size());
        if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto time = entry.last_write_time(ec);
        if (ec) continue;
        if (latest.empty() || time > latestTime) {
            latest = entry.path().string();
            latestTime = time;
        }
    }
    return latest;
}

Entries salvageFile(const std::string& file) {
    int rc = SQLITE_OK;
    Handle db = openHandle(file, SQLITE_OPEN_READONLY, rc);
    return rc == SQLITE_OK ? salvage(db.get()) : Entries{};
}

void removeWithJournal(const std::string& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(file + suffix, ec);
}

Entries salvage(sqlite3* db) {
    // In rowid order up to a bad page, and backwards from the end down to it. Never through the key
    // index: a damaged one pairs a key with another row's value.
    static const char* const kReads[] = {
        "SELECT rowid, key, value FROM entries NOT INDEXED",
        "SELECT rowid, key, value FROM entries NOT INDEXED ORDER BY rowid DESC",
    };
    // A row takes more than four bytes of its page, so a read yielding more rows than a quarter of the
    // file's bytes goes in circles through a damaged tree.
    sqlite3_file* handle = nullptr;
    sqlite3_int64 bytes = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &handle) != SQLITE_OK || !handle ||
        !handle->pMethods || handle->pMethods->xFileSize(handle, &bytes) != SQLITE_OK)
        bytes = 0;
    const sqlite3_int64 maxRows = bytes / 4 + 1;
    std::map<std::string, std::pair<sqlite3_int64, sqlite3_int64>, std::less<>> found;
    for (const char* sql : kReads) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) continue;
        for (sqlite3_int64 n = 0; n < maxRows && sqlite3_step(stmt) == SQLITE_ROW; ++n) {
            const auto* key = sqlite3_column_text(stmt, 1);
            if (!key || sqlite3_column_type(stmt, 2) != SQLITE_INTEGER) continue;
            const sqlite3_int64 rowid = sqlite3_column_int64(stmt, 0);
            auto [it, added] = found.try_emplace(reinterpret_cast<const char*>(key), rowid, 0);
            if (added || rowid >= it->second.first) it->second = {rowid, sqlite3_column_int64(stmt, 2)};
        }
        sqlite3_finalize(stmt);
    }
    Entries out;
    for (const auto& [key, row] : found) out[key] = row.second;
    return out;
}

}  // namespace eng::storefile
