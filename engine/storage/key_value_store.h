#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// Persistent integer entries in an SQLite file. get of an absent key gives 0. set changes the value at
// once for readers; flush commits every change since the last flush in one durable transaction, so a
// write is never half-applied.
//
// What can be wrong with the file, and what the store does (each with one error log line saying so):
// - missing, or empty with or without a journal (a first launch killed before its first write): a new
//   file is written whole and then renamed into place, so no empty file is ever left;
// - damaged (also a file SQLite would only read though it may be written): every entry that can be
//   read is carried into a new file, complete on disk before the damaged one is moved aside as
//   "<file>.corrupt-<n>"; this also happens when a flush finds the file damaged, and a start that
//   finds no file beside such a copy (a repair cut short) salvages the copy again;
// - another program's database: left untouched, the store lives in "<stem>-own<ext>" beside it;
// - a folder that cannot be written, a file another program holds, a full disk: the file is left as it
//   is, the values live in memory, and every flush tries again (writing them all once it can).
// A flush that fails says once that progress is not being saved, and why; the next that lands says so.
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

    // True while the values are kept in a file.
    bool isPersistent() const;
    // The file the values are kept in.
    const std::string& file() const { return file_; }

  private:
    KeyValueStore();
    bool openFile(const std::string& file, bool mayRedirect);
    bool startFresh(const std::string& why);
    void takeStored(const std::map<std::string, std::int64_t, std::less<>>& stored);
    bool commitDirty(std::string& why, bool& damaged);
    void reportFailure(const std::string& why);
    struct Db;
    std::unique_ptr<Db> db_;
    std::string file_;
    // No file yet: the next flush writes a new one with every value.
    bool pendingFile_ = false;
    bool failing_ = false;
    bool reopen_ = false;
    std::map<std::string, int, std::less<>> values_;
    // Values in the file that an int cannot hold, which the game never writes: a new file made from
    // values_ carries them whole, until the game sets the key.
    std::map<std::string, std::int64_t, std::less<>> wide_;
    std::map<std::string, int> dirty_;
};

}  // namespace eng
