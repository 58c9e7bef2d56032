#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// The SQLite file under a KeyValueStore: opening and judging it, salvaging a damaged one, writing a
// fresh one atomically, moving a bad one aside.
namespace eng::storefile {

// The values as the file holds them: 64 bits, so a repair carries a value the game never wrote whole.
using Entries = std::map<std::string, std::int64_t, std::less<>>;
using Handle = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// Marks our files ("QLRA"), so another program's database found at our path is never written to.
inline constexpr int kApplicationId = 0x514C5241;

enum class Verdict {
    Ok,       // ours and healthy: db and values are set
    Foreign,  // another program's database: left untouched
    Damaged,  // ours but failing its check: values holds what could be salvaged
    Unusable  // cannot be used now (no rights, held by another program): left untouched
};

struct Opened {
    Verdict verdict = Verdict::Unusable;
    Handle db{nullptr, &sqlite3_close};
    Entries values;
    std::string why;  // anything but Ok: in words for a log line
};

// An existing, non-empty file.
Opened openExisting(const std::string& file);

// Writes values into a new file beside `file` and renames it over `file` once it is complete and on
// disk, so a kill or a full disk leaves the old state (or nothing), never an empty or half file.
bool writeFresh(const std::string& file, const Entries& values, std::string& why);

// The two halves of writeFresh, for a repair that moves the damaged file aside between them: the
// complete new file "<file>.new" on disk, then renamed over `file`.
bool writeNew(const std::string& file, const Entries& values, std::string& why);
bool putNewInPlace(const std::string& file, std::string& why);

// Opens a file that writeFresh has just written.
Handle openFresh(const std::string& file, std::string& why);

// Renames file (and its journal) to "<file>.corrupt-<n>" with the first free n; the new name, or
// empty when it could not be moved.
std::string moveAside(const std::string& file);

// The damaged file a repair moved aside most recently ("<file>.corrupt-<n>" last written); empty when
// there is none.
std::string latestAside(const std::string& file);

// What salvage gives of a file opened only for reading, so it stays as it is.
Entries salvageFile(const std::string& file);

// Removes the file with its journal: a store that was never written, or a fresh file left half-made.
void removeWithJournal(const std::string& file);

// Everything the entries table yields, read several ways so a damaged page costs only its own rows;
// of a key found twice, the later write (higher rowid) wins. Every row is read, however many; a
// damaged tree that leads in circles is stopped after more rows than the file could hold.
Entries salvage(sqlite3* db);

// The last error of db in words, with the system's reason when there is one ("disk I/O error: No
// space left on device").
std::string describe(sqlite3* db);

}  // namespace eng::storefile
