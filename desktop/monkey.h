#pragma once

namespace desktop {

class Session;

// The seeded random player (--monkey SECONDS --seed N, headless): taps, drags, touches that wander and
// rest, back presses and waits, most of them on what the running screen offers (its buttons, tools and
// thumbnails, found in the scene tree), until SECONDS of game time have passed. It then prints a
// summary line (game time, screens visited, events sent) and, per screen, what each entry found
// alive: nodes and heap, so a long run shows whether leaving a screen gives everything back.
// The exit code is that of any headless run.
int runMonkey(Session& session);

}  // namespace desktop
