#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace eng {

// SDL2_mixer and SDL2_image, as Debian builds them, bring some forty codec libraries each (jpeg, tiff,
// webp, FLAC, opus, fluidsynth with glib…) that would all load before the first frame. On the desktop
// they are opened when first needed instead.
//
// Opens library (a file name the loader finds, "libSDL2_mixer-2.0.so.0") and gives the addresses of
// the functions named, in their order; the library stays open for the run. False, with a sentence for
// a log line in problem, when it cannot be opened or lacks one of them (then it is let go).
bool loadCompanion(const char* library, std::initializer_list<const char*> functions,
                   std::vector<void*>& addresses, std::string& problem);

}  // namespace eng
