#pragma once

#include <SDL2/SDL_image.h>

#include <string>

namespace eng {

// SDL2_image's PNG decoder, for the kinds of PNG our own decoder leaves to it: on the desktop from the
// library opened on the first call (once a run), elsewhere linked in. Null, with problem saying why,
// when the library cannot be opened.
using LibraryPngDecoder = decltype(&::IMG_LoadPNG_RW);
LibraryPngDecoder libraryPngDecoder(std::string& problem);

}  // namespace eng
