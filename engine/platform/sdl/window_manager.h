#pragma once

struct SDL_Window;

namespace eng {

// Whether something on the display places and sizes the window when asked: false only on an X server
// with no window manager running (a kiosk, a bare X session, a virtual one for tests), where asking
// for full screen changes nothing but SDL's idea of the window's size.
bool windowIsManaged(SDL_Window* window);

}  // namespace eng
