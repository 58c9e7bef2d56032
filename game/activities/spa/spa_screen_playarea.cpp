#include "game/activities/spa/spa_screen_playarea.h"

#include "game/app/game_state.h"

spa_screen_playarea::spa_screen_playarea() : ActivityStandIn({"spa_I Pad Size.png", 5, true}) {}

// The panel dies with the scene; the global must not outlive it.
spa_screen_playarea::~spa_screen_playarea() {
    if (g_spa_setting_panel == panel()) g_spa_setting_panel = nullptr;
}

bool spa_screen_playarea::init() {
    if (!ActivityStandIn::init()) return false;
    g_spa_setting_panel = panel();
    return true;
}
