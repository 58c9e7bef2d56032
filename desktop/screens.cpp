/*
 * Keeps the screens in one table and answers every question about them from it: which names are
 * accepted, what scene a name opens and which classes belong to play. A scene is built only when
 * createFirstScreen() calls its row's function, and the caller owns it.
 */
#include "desktop/screens.h"

#include "engine/core/scene.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/activities/makeup/makeup_screen_playarea.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/screens/description_screen.h"
#include "game/screens/hello_world.h"
#include "game/screens/level_screen.h"
#include "game/screens/loading_screen.h"

namespace desktop {

namespace {

struct FirstScreen {
    const char* name;
    const char* className;  // of the screen's layer
    std::unique_ptr<eng::Scene> (*create)();
    bool played;  // reached by playing (the description page is not)
};

// Row order shows outside: the list of names and the list of played classes both follow it.
constexpr FirstScreen kScreens[] = {
    {"loading", "Loading_Screen", &Loading_Screen::createScene, true},
    {"menu", "HelloWorld", &HelloWorld::createScene, true},
    {"hub", "level_screen", &level_screen::createScene, true},
    {"spa", "spa_screen_playarea", &spa_screen_playarea::createScene, true},
    {"makeup", "Makeup_screen_playarea", &Makeup_screen_playarea::createScene, true},
    {"dressup", "Dressup_playarea", &Dressup_playarea::createScene, true},
    {"description", "Description_screen", &Description_screen::createScene, false},
};

// Compares whole names with case, so "Menu" finds nothing. The pointer leads into the constant
// table and stays valid.
const FirstScreen* find(const std::string& name) {
    for (const FirstScreen& s : kScreens)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

// Gives null for an unknown name, which isFirstScreen() can rule out beforehand.
std::unique_ptr<eng::Scene> createFirstScreen(const std::string& name) {
    const FirstScreen* screen = find(name);
    return screen ? screen->create() : nullptr;
}

bool isFirstScreen(const std::string& name) {
    return find(name) != nullptr;
}

std::vector<std::string> playedScreenClasses() {
    std::vector<std::string> classes;
    for (const FirstScreen& s : kScreens)
        if (s.played) classes.emplace_back(s.className);
    return classes;
}

std::string firstScreenNames() {
    std::string names;
    // The separator is chosen before the row's name is added, so the first gets none: "loading",
    // then "loading, menu".
    for (const FirstScreen& s : kScreens) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

}  // namespace desktop
