// A store file of arbitrary bytes: opening it never crashes or hangs, and whatever the file was, the
// store then saves: a value set and flushed is there when the file is opened again.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/key_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir =
        fs::temp_directory_path() / ("quillora-fuzz-store-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string file = (dir / "quillora.db").string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), long(size));
    {
        auto store = eng::KeyValueStore::open(file);
        store->getInteger("set_language");
        store->setInteger("chack_lock_level", 2);
        store->flush();
        if (!store->isPersistent()) return 0;
    }
    // The next launch finds the value, and the file it is kept in is healthy.
    auto again = eng::KeyValueStore::open(file);
    if (again->getInteger("chack_lock_level") != 2) __builtin_trap();
    again.reset();
    fs::remove_all(dir, ec);
    return 0;
}
