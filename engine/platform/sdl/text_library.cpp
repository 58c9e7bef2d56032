/*
 * Fills a table of function pointers once and hands out the same table on each call. The macro
 * list is expanded once for the names to look up and once for the members to fill.
 */
#include "engine/platform/sdl/text_library.h"

#include <vector>

#include "engine/platform/sdl/companion_library.h"

namespace eng {

namespace {

struct Loaded {
    TextLibrary library;
    bool ok = false;
    std::string problem;
};

Loaded load() {
    Loaded l;
#ifdef QUILLORA_TEXT_LIBRARY
#define QUILLORA_TEXT_NAME(name) "TTF_" #name,
    std::vector<void*> found;
    l.ok =
        loadCompanion(QUILLORA_TEXT_LIBRARY, {QUILLORA_TEXT_FUNCTIONS(QUILLORA_TEXT_NAME)}, found, l.problem);
    std::size_t i = 0;
// Pointers are matched to members by position alone, so both expansions must keep the same order.
#define QUILLORA_TEXT_FOUND(name) l.library.name = reinterpret_cast<decltype(l.library.name)>(found[i++]);
    if (l.ok) {
        QUILLORA_TEXT_FUNCTIONS(QUILLORA_TEXT_FOUND)
    }
#else
#define QUILLORA_TEXT_LINKED(name) l.library.name = &::TTF_##name;
    QUILLORA_TEXT_FUNCTIONS(QUILLORA_TEXT_LINKED)
    l.ok = true;
#endif
    return l;
}

}  // namespace

const TextLibrary* textLibrary(std::string& problem) {
    // A failed load is kept too: later calls return null with the same problem and do not retry.
    static const Loaded loaded = load();
    problem = loaded.problem;
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace eng
