/*
 * Translates one SDL event per call into touches and Back keys for the stage, and returns what is
 * left for the caller to do to the window. Each call starts from an empty request; what lasts
 * between calls is TouchState, which the caller must pass back unchanged. Mouse and finger share
 * it: a press counts only while neither is held, and moves and releases count only for the pointer
 * that pressed. So the stage gets one Down, its Moves and one Up, without a second gesture mixed
 * in.
 */
#include "engine/platform/sdl/sdl_events.h"

#include <SDL2/SDL.h>

#include "engine/input/input_trace.h"
#include "engine/stage/stage.h"
#include "engine/stage/view.h"

namespace eng {

namespace {

// The trace gets the canvas point, worked out before the stage reacts to the touch; the stage gets
// the view point and is left to convert it itself.
void touch(Stage& stage, TouchPhase phase, Vec2 viewPoint) {
    traceTouch(phase, stage.viewToCanvas(viewPoint));
    stage.touchInView(phase, viewPoint);
}

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

WindowRequest windowEvent(const SDL_WindowEvent& e) {
    WindowRequest r;
    switch (e.event) {
        // SDL sends this for resizes by the user and by the program alike, so one case covers
        // both.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            r.resized = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            r.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            r.restored = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            r.quit = true;
            break;
        default:
            break;
    }
    return r;
}

}  // namespace

WindowRequest handleSdlEvent(const SDL_Event& event, Stage& stage, TouchState& state, int windowWidth,
                             int windowHeight) {
    WindowRequest request;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            request.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            request.background = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            request.foreground = true;
            break;
        case SDL_WINDOWEVENT:
            request = windowEvent(event.window);
            // Applied in event order, so a click that follows a resize is measured in the new size.
            if (request.resized && stage.view())
                stage.view()->setFrameSize({float(event.window.data1), float(event.window.data2)});
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send synthesised mouse events; their finger events are used instead.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // A press refused here leaves mouseDown false, so its later motion and release are
            // dropped too.
            if (state.fingerDown || state.mouseDown) break;
            state.mouseDown = true;
            touch(stage, TouchPhase::Down, {float(event.button.x), float(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !state.mouseDown) break;
            touch(stage, TouchPhase::Move, {float(event.motion.x), float(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (!state.mouseDown) break;
            state.mouseDown = false;
            touch(stage, TouchPhase::Up, {float(event.button.x), float(event.button.y)});
            break;
        case SDL_FINGERDOWN:
            if (state.fingerDown || state.mouseDown) break;
            state.fingerDown = true;
            state.finger = event.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, unlike the mouse's pixels: x
            // = 0.25 in a window 800 wide becomes 200.
            touch(stage, TouchPhase::Down,
                  {event.tfinger.x * float(windowWidth), event.tfinger.y * float(windowHeight)});
            break;
        case SDL_FINGERMOTION:
            // With finger 7 held, motion from finger 9 stops here and cannot make the touch jump.
            if (!state.fingerDown || event.tfinger.fingerId != state.finger) break;
            touch(stage, TouchPhase::Move,
                  {event.tfinger.x * float(windowWidth), event.tfinger.y * float(windowHeight)});
            break;
        case SDL_FINGERUP:
            if (!state.fingerDown || event.tfinger.fingerId != state.finger) break;
            // Another finger still resting on the screen does not take over; the next touch needs
            // a new finger-down.
            state.fingerDown = false;
            touch(stage, TouchPhase::Up,
                  {event.tfinger.x * float(windowWidth), event.tfinger.y * float(windowHeight)});
            break;
        case SDL_KEYDOWN:
            // Holding the key sends repeated key-downs; without the repeat test, fullscreen would
            // flip back and forth.
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) request.toggleFullscreen = true;
            if (!event.key.repeat && (event.key.keysym.sym == SDLK_F12 ||
                                      (event.key.keysym.sym == SDLK_s && (event.key.keysym.mod & KMOD_CTRL))))
                request.savePicture = true;
            break;
        case SDL_KEYUP:
            if (isBackKey(event.key.keysym.sym)) {
                traceKey(KeyCode::Back);
                stage.keyReleased(KeyCode::Back);
            }
            break;
        default:
            break;
    }
    return request;
}

}  // namespace eng
