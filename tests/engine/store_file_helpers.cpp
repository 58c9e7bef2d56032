/*
 * Makes, reads and damages the store files the tests work on. Files are written through the
 * engine's store but can be queried through SQLite directly, so a test sees what is on disk and
 * not what the store believes; in between, whole files travel as strings whose bytes can be
 * changed.
 */
#include "tests/engine/store_file_helpers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"

namespace storetest {

Bytes fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

Errors::Errors() {
    // The sink captures this, so the object must stay in place and unregister before its lines are
    // destroyed.
    sink_ = eng::addLogSink([this](eng::LogLevel level, const std::string& line) {
        if (level == eng::LogLevel::Error) lines.push_back(line);
    });
}

Errors::~Errors() {
    eng::removeLogSink(sink_);
}

void writeGameStore(const std::filesystem::path& file) {
    auto store = eng::KeyValueStore::open(file.string());
    for (const auto& [key, value] : kGameEntries) store->setInteger(key, value);
    store->flush();
}

std::string expectGameEntries(const eng::KeyValueStore& store) {
    std::string wrong;
    for (const auto& [key, value] : kGameEntries)
        if (store.getInteger(key) != value)
            wrong += std::string(key) + "=" + std::to_string(store.getInteger(key)) + " ";
    return wrong;
}

std::string sqliteAnswer(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string out;
    sqlite3_exec(
        db, sql,
        [](void* o, int, char** values, char**) {
            *static_cast<std::string*>(o) += values[0] ? values[0] : "NULL";
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

void damageKeyIndex(Bytes& db) {
    // Pages count from 1, so page 3 starts at 2 * 4096 = 8192.
    const std::size_t at = db.find("\x15\x01temp", 2 * kPage);
    ASSERT_NE(at, Bytes::npos);
    // The header is its own size byte and two type bytes, so the size is 3, and 3 ^ 4 makes it 7.
    db[at - 1] ^= 0x04;
}

}  // namespace storetest
