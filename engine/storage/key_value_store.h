#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// Persistent integer entries in an SQLite file. get of an absent key gives 0. set changes the value at
// once for readers; flush commits every change since the last flush in one durable transaction, so a
// write is never half-applied. A corrupt or unreadable file is moved aside (an error log line names
// it) and the store starts empty. A folder that cannot be written, or a file that another program
// holds, is left as it is and gives a working in-memory store.
class KeyValueStore {
  public:
    // file: full path of the SQLite file; its folder is created when missing.
    static std::unique_ptr<KeyValueStore> open(const std::string& file);
    // A store that lives only in memory.
    static std::unique_ptr<KeyValueStore> inMemory();
    // A store in memory that starts with these entries, as if they had been flushed.
    static std::unique_ptr<KeyValueStore> inMemory(std::map<std::string, int, std::less<>> entries);
    ~KeyValueStore();

    // A map lookup without building a key string: screens read entries every frame.
    int getInteger(std::string_view key) const;
    void setInteger(const std::string& key, int value);
    void flush();

    // Every entry, flushed or not (a recorded session starts from them).
    const std::map<std::string, int, std::less<>>& entries() const { return values_; }

    bool isPersistent() const;
    const std::string& file() const { return file_; }

  private:
    KeyValueStore();
    struct Db;
    std::unique_ptr<Db> db_;
    std::string file_;
    std::map<std::string, int, std::less<>> values_;
    std::map<std::string, int> dirty_;
};

}  // namespace eng
