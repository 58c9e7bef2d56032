#pragma once

#include <SDL2/SDL_ttf.h>

#include <string>

namespace eng {

// The SDL2_ttf functions the text calls, by their names without "TTF_".
// clang-format off
#define QUILLORA_TEXT_FUNCTIONS(X)                                                                   \
    X(Init) X(Quit) X(OpenFontRW) X(CloseFont) X(FontHeight) X(RenderUTF8_Blended)
// clang-format on

struct TextLibrary {
#define QUILLORA_TEXT_MEMBER(name) decltype(&::TTF_##name) name = nullptr;
    QUILLORA_TEXT_FUNCTIONS(QUILLORA_TEXT_MEMBER)
#undef QUILLORA_TEXT_MEMBER
};

// SDL2_ttf's functions: on the desktop from the library opened on the first call (once a run: no screen
// before the description page shows text, so FreeType, HarfBuzz and GLib need not load before the
// first frame), elsewhere linked in. Null, with problem saying why, when the library cannot be opened.
const TextLibrary* textLibrary(std::string& problem);

}  // namespace eng
