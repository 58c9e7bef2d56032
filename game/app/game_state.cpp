#include "game/app/game_state.h"

#include "engine/stage/stage.h"
#include "engine/storage/key_value_store.h"
#include "game/bridge/admob_helper.h"

// The saved entries live in the engine's one store, addressed directly; each write is flushed at once,
// so no step of the player's progress waits in memory.
int storeGet(const char* key) {
    return eng::Stage::get().store().getInteger(key);
}

void storeSet(const char* key, int value) {
    eng::KeyValueStore& store = eng::Stage::get().store();
    store.setInteger(key, value);
    store.flush();
}

void resetGameState() {
    get_rateus_item = 1;
    is_music_on = true;
    FullScreen_ad = 0;
    LanguageID = 0;
    g_spa_setting_panel = nullptr;
    AdmobHelper::isAdShowing = true;
}
