#include "engine/storage/key_value_store.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/storage/store_file.h"

namespace fs = std::filesystem;

namespace eng {

using namespace storefile;

struct KeyValueStore::Db {
    Handle handle{nullptr, &sqlite3_close};
};

namespace {

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool isEmptyFile(const std::string& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec;
}

// "<stem>-own<ext>" beside a file that belongs to another program.
std::string ownFileBeside(const std::string& file) {
    const fs::path p(file);
    return (p.parent_path() / (p.stem().string() + "-own" + p.extension().string())).string();
}

// The game's reading of a value: its low 32 bits, as SQLite reads a wider one as an int.
int asInt(std::int64_t v) {
    return static_cast<int>(static_cast<std::uint32_t>(v));
}

std::string entriesText(std::size_t n) {
    return n == 1 ? "the 1 entry it still gave" : "the " + std::to_string(n) + " entries it still gave";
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
    store->openFile(file, true);
    return store;
}

bool KeyValueStore::openFile(const std::string& file, bool mayRedirect) {
    file_ = file;
    // What a killed first write leaves: a file made half-way, or an empty one with its journal.
    removeWithJournal(file + ".new");
    if (isEmptyFile(file)) removeWithJournal(file);
    std::error_code ec;
    if (!fs::exists(file, ec) && !ec) {
        // Nothing to roll back into a file that never existed.
        removeWithJournal(file);
        // A repair killed between moving the damaged file aside and putting the new one in place.
        if (const std::string aside = latestAside(file); !aside.empty()) {
            takeStored(salvageFile(aside));
            logError("store file %s is missing beside its damaged copy %s (a repair was cut short); %s",
                     file.c_str(), aside.c_str(),
                     values_.empty() ? "started a new file: none of its entries could be read"
                                     : (entriesText(values_.size()) + " went into a new file").c_str());
        }
        return startFresh({});
    }
    Opened o = openExisting(file);
    switch (o.verdict) {
        case Verdict::Ok:
            takeStored(o.values);
            db_ = std::make_unique<Db>();
            db_->handle = std::move(o.db);
            return true;
        case Verdict::Unusable:
            logError("store file %s cannot be used (%s); settings are kept in memory only", file.c_str(),
                     o.why.c_str());
            return false;
        case Verdict::Foreign: {
            const std::string own = ownFileBeside(file);
            if (!mayRedirect) {
                logError("store file %s belongs to another program (%s); settings are kept in memory only",
                         file.c_str(), o.why.c_str());
                return false;
            }
            logError(
                "store file %s belongs to another program (%s); left it untouched, the saved game is kept in "
                "%s",
                file.c_str(), o.why.c_str(), own.c_str());
            return openFile(own, false);
        }
        case Verdict::Damaged:
            break;
    }
    o.db.reset();
    takeStored(o.values);
    return startFresh(o.why);
}

void KeyValueStore::takeStored(const Entries& stored) {
    values_.clear();
    wide_.clear();
    for (const auto& [key, value] : stored) {
        values_[key] = asInt(value);
        if (value != values_[key]) wide_[key] = value;
    }
}

// A new file holding values_ (and wide_). A damaged file (damage not empty) is moved aside only once
// the new one is complete on disk, so a kill at any moment leaves the damaged file in its place or
// beside the new one. values_ holds what could be read from it, or (found damaged by a flush)
// everything the game has.
bool KeyValueStore::startFresh(const std::string& damage) {
    db_.reset();
    Entries stored(values_.begin(), values_.end());
    for (const auto& [key, value] : wide_) stored[key] = value;
    std::string why;
    const bool written = writeNew(file_, stored, why);
    std::string aside;
    if (!damage.empty()) {
        aside = moveAside(file_);
        if (aside.empty()) {
            removeWithJournal(file_ + ".new");
            logError(
                "store file %s is damaged (%s) and cannot be moved aside; settings are kept in memory only",
                file_.c_str(), damage.c_str());
            return false;
        }
    }
    Handle handle(nullptr, &sqlite3_close);
    if (written && putNewInPlace(file_, why)) handle = openFresh(file_, why);
    if (!damage.empty())
        logError("store file %s is damaged (%s); kept it as %s and %s", file_.c_str(), damage.c_str(),
                 aside.c_str(),
                 values_.empty() ? "started a new file: none of its entries could be read"
                                 : (entriesText(values_.size()) + " went into a new file").c_str());
    if (!handle) {
        // Kept in memory; every flush tries to write the file again.
        pendingFile_ = true;
        reportFailure("cannot write " + file_ + " (" + why + ")");
        return false;
    }
    pendingFile_ = false;
    db_ = std::make_unique<Db>();
    db_->handle = std::move(handle);
    return true;
}

int KeyValueStore::getInteger(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void KeyValueStore::setInteger(const std::string& key, int value) {
    values_[key] = value;
    dirty_[key] = value;
    if (const auto it = wide_.find(key); it != wide_.end()) wide_.erase(it);
    Trace::shared().emit("store", "set " + key + " " + std::to_string(value));
}

bool KeyValueStore::commitDirty(std::string& why, bool& damaged) {
    sqlite3* db = db_->handle.get();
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
    if (ok) return true;
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    damaged = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    // A file SQLite could only open for reading stays so on this connection, even once it may be written.
    reopen_ = code == SQLITE_READONLY;
    why = describe(db);
    exec(db, "ROLLBACK");
    return false;
}

void KeyValueStore::flush() {
    if (dirty_.empty()) return;
    Trace::shared().emit("store", "flush");
    if (!db_ && !pendingFile_) {
        dirty_.clear();
        return;
    }
    std::string why;
    if (db_ && reopen_)
        if (Handle again = openFresh(file_, why)) db_->handle = std::move(again);
    bool damaged = false;
    bool saved = db_ ? commitDirty(why, damaged) : startFresh({});
    // Every value in memory was read from the file or set since: they all go into the new one.
    if (!saved && damaged) saved = startFresh(why);
    if (!saved) {
        if (!pendingFile_) reportFailure("cannot write " + file_ + " (" + why + ")");
        return;
    }
    dirty_.clear();
    if (failing_) logWarning("progress is being saved again in %s", file_.c_str());
    failing_ = false;
}

void KeyValueStore::reportFailure(const std::string& why) {
    if (failing_) return;
    failing_ = true;
    logError("progress is not being saved: %s; the game keeps it and saves it when it can", why.c_str());
}

bool KeyValueStore::isPersistent() const {
    return db_ != nullptr;
}

}  // namespace eng
