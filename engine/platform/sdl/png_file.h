#pragma once

#include <string>

struct SDL_Surface;

namespace eng {

// The PNG at path decoded whole, at the size it is drawn (a cropped image's margin put back,
// transparent): for the window's icon and the contact sheet. Null when it cannot be read or decoded,
// with problem saying why.
SDL_Surface* loadPngFile(const std::string& path, std::string& problem);

}  // namespace eng
