#pragma once

#include <cstdint>

union SDL_Event;

namespace eng {

class Stage;

// What an SDL event asks of the window, beyond the input it gave the stage.
struct WindowRequest {
    bool quit = false;
    bool toggleFullscreen = false;
    bool resized = false;
    bool minimised = false;
    bool restored = false;
    bool savePicture = false;  // F12 or Ctrl+S: a picture of the canvas
    // The app's lifecycle as SDL's mobile ports report it: the activity is about to pause, or has
    // resumed.
    bool background = false;
    bool foreground = false;
};

// The mouse (or the first finger on a touch screen) is the game's single touch.
struct TouchState {
    bool mouseDown = false;
    bool fingerDown = false;
    std::int64_t finger = 0;
};

// The one place where SDL events become engine events. Mouse and touch points are window pixels,
// turned into canvas units by the stage's view; Escape, Backspace and Android's back button reach the
// stage as KeyCode::Back on release. SDL's "will enter background" and "did enter foreground" become
// background and foreground; "terminating" is a quit. Every touch and key handed over is traced as
// kind "input".
WindowRequest handleSdlEvent(const SDL_Event& event, Stage& stage, TouchState& touch, int windowWidth,
                             int windowHeight);

}  // namespace eng
