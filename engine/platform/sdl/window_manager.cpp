#include "engine/platform/sdl/window_manager.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

// Only an SDL built with its X11 driver names the X display (a phone's SDL, or one built from source
// without X, has none to ask).
#if defined(QUILLORA_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace eng {

bool windowIsManaged(SDL_Window* window) {
#if defined(QUILLORA_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A window manager that follows the desktop's conventions names its own window on the root window,
    // as SDL itself checks.
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &items, &left, &data) == Success &&
                       type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return named;
#else
    (void)window;
    return true;
#endif
}

}  // namespace eng
