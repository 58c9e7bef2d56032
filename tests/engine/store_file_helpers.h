#pragma once

// Real store files for the tests: written by the game's store, read back through SQLite, damaged
// byte by byte.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class KeyValueStore;
}

namespace storetest {

using Bytes = std::string;

inline constexpr std::pair<const char*, int> kGameEntries[] = {
    {"temp", 1}, {"temp2", 1}, {"set_language", 4}, {"chack_lock_level", 2}};
inline constexpr int kPage = 4096;

Bytes fileBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const Bytes& bytes);

// Error lines logged while it lives.
class Errors {
  public:
    Errors();
    ~Errors();
    Errors(const Errors&) = delete;
    Errors& operator=(const Errors&) = delete;
    std::vector<std::string> lines;

  private:
    int sink_;
};

// The game's four entries, written and flushed by the store.
void writeGameStore(const std::filesystem::path& file);

// "key=value " for each game entry the store does not hold as written; empty when all are right.
std::string expectGameEntries(const eng::KeyValueStore& store);

// The first column of every row SQL gives on file, opened only for reading, run together.
std::string sqliteAnswer(const std::filesystem::path& file, const char* sql);

// The size of the record header of the key "temp" (serial type 0x15: four letters) in the key index
// (page 3) of the game's four entries. SQLite's quick check does not look into the index and every
// row still reads, but every write fails.
void damageKeyIndex(Bytes& db);

}  // namespace storetest
