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
    std::unique_ptr<eng::Scene> (*create)();
};

constexpr FirstScreen kScreens[] = {
    {"loading", &Loading_Screen::createScene},
    {"menu", &HelloWorld::createScene},
    {"hub", &level_screen::createScene},
    {"spa", &spa_screen_playarea::createScene},
    {"makeup", &Makeup_screen_playarea::createScene},
    {"dressup", &Dressup_playarea::createScene},
    {"description", &Description_screen::createScene},
};

const FirstScreen* find(const std::string& name) {
    for (const FirstScreen& s : kScreens)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

std::unique_ptr<eng::Scene> createFirstScreen(const std::string& name) {
    const FirstScreen* screen = find(name);
    return screen ? screen->create() : nullptr;
}

bool isFirstScreen(const std::string& name) {
    return find(name) != nullptr;
}

std::string firstScreenNames() {
    std::string names;
    for (const FirstScreen& s : kScreens) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

}  // namespace desktop
