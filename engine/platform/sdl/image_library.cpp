/*
 * Looks up one decoder function and keeps the outcome, found or not.
 */
#include "engine/platform/sdl/image_library.h"

#include <vector>

#include "engine/platform/sdl/companion_library.h"

namespace eng {

namespace {

struct Loaded {
    LibraryPngDecoder decode = nullptr;
    std::string problem;
};

Loaded load() {
    Loaded l;
#ifdef QUILLORA_IMAGE_LIBRARY
    std::vector<void*> found;
    if (loadCompanion(QUILLORA_IMAGE_LIBRARY, {"IMG_LoadPNG_RW"}, found, l.problem))
        l.decode = reinterpret_cast<LibraryPngDecoder>(found[0]);
#else
    l.decode = &::IMG_LoadPNG_RW;
#endif
    return l;
}

}  // namespace

LibraryPngDecoder libraryPngDecoder(std::string& problem) {
    // C++ runs this initialiser once even if several threads arrive together; a failure is kept
    // too, so later calls repeat its problem without another try.
    static const Loaded loaded = load();
    problem = loaded.problem;
    return loaded.decode;
}

}  // namespace eng
