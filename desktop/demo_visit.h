#pragma once

#include <span>

namespace desktop {

// One stop of the built-in demo: the screen it shows and the script lines that get there and take its
// screenshot. The visit grows a row per screen.
struct VisitStop {
    const char* screen;
    const char* script;
    // A screen (a --screen name) the visit opens itself before the script, for the page nothing in the
    // game opens; null for the others.
    const char* opens = nullptr;
};

// A whole visit as a player makes it: the loading screen, the main menu, a language chosen, the hub,
// the whole spa treatment and back to the hub through its settings panel, makeup items of several
// categories, the rate-us unlock, dress-up items, and the description page (which the visit opens
// itself, as nothing in the game does) and its home button.
std::span<const VisitStop> gameVisit();
// The same for the engine demo scene.
std::span<const VisitStop> engineDemoVisit();

}  // namespace desktop
