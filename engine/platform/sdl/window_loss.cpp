#include "engine/platform/sdl/window_loss.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <atomic>

// Only an SDL built with its X11 driver names the X window (a phone's SDL, or one built from source
// without X, has none).
#if defined(QUILLORA_X11) && defined(SDL_VIDEO_DRIVER_X11)
#define QUILLORA_WATCH_X11
#include <X11/Xlib.h>
#endif

namespace eng {

namespace {

std::atomic<bool> lost{false};
std::atomic<bool> disconnected{false};

#if defined(QUILLORA_WATCH_X11)
std::atomic<unsigned long> watched{0};
std::atomic<bool> suspect{false};
Display* watchedDisplay = nullptr;
XErrorHandler previous = nullptr;

// An error about the window, of any kind (drawing through GLX names it too), may mean it was
// destroyed: windowLost() checks that outside the handler, where the server may be asked. Once it is
// gone every error is expected. Other errors go to the handler before ours (SDL's, then Xlib's).
int onError(Display* display, XErrorEvent* error) {
    if (error->resourceid == watched || lost) {
        suspect = true;
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

// Once the connection is gone: Xlib's own handler would end the program, and so would its exit
// handler after ours.
int onConnectionError(Display*) {
    disconnected = true;
    lost = true;
    return 0;
}

void onConnectionLost(Display*, void*) {
    disconnected = true;
    lost = true;
}
#endif

}  // namespace

void catchWindowLoss(SDL_Window* window) {
#if defined(QUILLORA_WATCH_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watched = info.info.x11.window;
    watchedDisplay = info.info.x11.display;
    XErrorHandler before = XSetErrorHandler(onError);
    if (before != onError) previous = before;
    XSetIOErrorHandler(onConnectionError);
    XSetIOErrorExitHandler(info.info.x11.display, onConnectionLost, nullptr);
#else
    (void)window;
#endif
}

bool windowLost() {
#if defined(QUILLORA_WATCH_X11)
    if (suspect.exchange(false) && !lost) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(watchedDisplay, watched, &attributes) == 0) lost = true;
    }
#endif
    return lost;
}

bool connectionLost() {
    return disconnected;
}

void settleWindowLoss() {
#if defined(QUILLORA_WATCH_X11)
    if (watchedDisplay && !disconnected) XSync(watchedDisplay, False);
#endif
}

}  // namespace eng
