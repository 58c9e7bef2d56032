/*
 * Fills a table of function pointers from a single macro list, so names, members and addresses
 * cannot fall out of step.
 */
#include "engine/platform/sdl/mixer_library.h"

#include <vector>

#include "engine/platform/sdl/companion_library.h"

namespace eng {

namespace {

struct Loaded {
    MixerLibrary library;
    bool ok = false;
    std::string problem;
};

Loaded load() {
    Loaded l;
#ifdef QUILLORA_MIXER_LIBRARY
#define QUILLORA_MIXER_NAME(name) "Mix_" #name,
    std::vector<void*> found;
    l.ok = loadCompanion(QUILLORA_MIXER_LIBRARY, {QUILLORA_MIXER_FUNCTIONS(QUILLORA_MIXER_NAME)}, found,
                         l.problem);
    std::size_t i = 0;
// Addresses come in the order of the names, so counting i along the same list pairs each with its
// member, cast to that member's type.
#define QUILLORA_MIXER_FOUND(name) l.library.name = reinterpret_cast<decltype(l.library.name)>(found[i++]);
    if (l.ok) {
        QUILLORA_MIXER_FUNCTIONS(QUILLORA_MIXER_FOUND)
    }
#else
#define QUILLORA_MIXER_LINKED(name) l.library.name = &::Mix_##name;
    QUILLORA_MIXER_FUNCTIONS(QUILLORA_MIXER_LINKED)
    l.ok = true;
#endif
    return l;
}

}  // namespace

const MixerLibrary* mixerLibrary(std::string& problem) {
    static const Loaded loaded = load();
    problem = loaded.problem;
    // Points into the static, so it stays valid between calls and is not the caller's to free.
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace eng
