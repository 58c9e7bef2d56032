#pragma once

struct SDL_Window;

namespace eng {

// On X another client may destroy the game's window or close its connection to the server (xkill);
// Xlib's answer to either is to end the program at once with exit code 1, before anything is saved
// or written. After this call such a loss is noted instead (and the X calls after it fail quietly),
// and windowLost() says so, so the program can end as it does when its window is closed.
void catchWindowLoss(SDL_Window* window);
bool windowLost();
// Whether the connection to the server is gone (xkill), not only the window: then nothing more of the
// window can be let go of on the server.
bool connectionLost();
// Waits for the server's answers to the requests sent so far, so that the errors a lost window's end
// meets come to the handler that expects them (and not to Xlib's own, once SDL has put it back).
void settleWindowLoss();

}  // namespace eng
