#pragma once

#include <span>

namespace desktop {

// One stop of the built-in demo: the screen it shows and the script lines that get there and take its
// screenshot. The visit grows a row per screen.
struct VisitStop {
    const char* screen;
    const char* script;
};

// A visit of every screen of the game: the loading screen, the main menu and its popups, the hub, each
// activity and the transitions between them. The description page, which nothing in the game opens,
// is left out (--screen description shows it).
std::span<const VisitStop> gameVisit();
// The same for the engine demo scene.
std::span<const VisitStop> engineDemoVisit();

}  // namespace desktop
